#!/usr/bin/env python3
"""Runs a command and prints its wall time and its peak anonymous memory, for bench/archive.sh.

    peak_anon.py CMD [ARG...]

The anonymous memory (RssAnon in /proc/PID/status) is what the process holds besides mapped files:
the measure of what a run needs, since the files it maps are the system's page cache. It is read
every millisecond while the command runs. Prints "SECONDS PEAK_MIB EXIT_STATUS" on standard error.
"""
import subprocess
import sys
import time


def anonymous_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("RssAnon:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    start = time.monotonic()
    child = subprocess.Popen(sys.argv[1:])
    peak = 0
    while child.poll() is None:
        peak = max(peak, anonymous_kib(child.pid))
        time.sleep(0.001)
    seconds = time.monotonic() - start
    print(f"{seconds:.3f} {peak / 1024:.1f} {child.returncode}", file=sys.stderr)
    sys.exit(0)


if __name__ == "__main__":
    main()
