#!/usr/bin/env python3
"""Types a command line into an interactive bash on a pseudo-terminal, presses TAB once and prints
the line as readline then holds it: what the user sees once the completion has quoted a name.

    press_tab.py COMPLETION FOLDER LINE...   one output line for each LINE, run in FOLDER
"""
import os
import pty
import select
import sys
import tempfile

PROMPT = b"@@PRET@@ "
MARK = b"\x1e"
TIMEOUT = 20.0


def read_until(fd, wanted, times=1):
    seen = b""
    while seen.count(wanted) < times:
        ready, _, _ = select.select([fd], [], [], TIMEOUT)
        if not ready:
            sys.exit(f"press_tab: bash n'a pas répondu ; reçu : {seen!r}")
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            chunk = b""
        if not chunk:
            sys.exit(f"press_tab: bash s'est arrêté ; reçu : {seen!r}")
        seen += chunk
    return seen


def line_after_tab(rcfile, folder, line):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        env = {"PATH": os.environ["PATH"], "HOME": folder, "TERM": "dumb", "LC_ALL": "C.UTF-8", "INPUTRC": "/dev/null"}
        os.execvpe("bash", ["bash", "--noprofile", "--rcfile", rcfile, "-i"], env)
    try:
        # Readline puts the terminal in its own mode before it shows the prompt: keys typed from
        # then on are its own, TAB included.
        read_until(fd, PROMPT)
        os.write(fd, line.encode() + b"\t\x18p")
        seen = read_until(fd, MARK, times=2)
        return seen[seen.index(MARK) + 1 : seen.rindex(MARK)].decode()
    finally:
        os.close(fd)
        os.waitpid(pid, 0)


def main():
    completion, folder, lines = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.NamedTemporaryFile("w", suffix=".bashrc") as rc:
        rc.write(
            "source /usr/share/bash-completion/bash_completion\n"
            f"source '{completion}'\n"
            f"PS1='{PROMPT.decode()}'\n"
            # Ctrl-X p prints the line between two marks.
            "bind -x '\"\\C-xp\": printf \"\\036%s\\036\\n\" \"$READLINE_LINE\"'\n"
        )
        rc.flush()
        for line in lines:
            print(line_after_tab(rc.name, folder, line))


main()
