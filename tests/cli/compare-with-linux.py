#!/usr/bin/env python3
"""Runs the Windows tool under Wine and the Linux tool on every fixture, the same way, and checks
that they give the same bytes: results, standard output and the report.

    compare-with-linux.py --linux PATH --windows PATH.exe --wine WINE-RUN [--jobs N] FOLDER...

Every GEDCOM file of the folders is taken in 8-bit text (a UTF-16 fixture as it is), in UTF-16
little-endian with a byte-order mark and big-endian without one, and as a GEDZIP archive (its
text as gedcom.ged beside a stored photo); the 8-bit ones are also put end to end until they make
a text of thousands of lines, whose line numbers in the report and --changes pass a thousand.
Each is run with -o FILE, -o over an existing file, -o - (the result on standard output),
standard input, a stamped name, --changes and --report. The exit statuses must agree too. The
8-bit texts end to end are also given with a NUL byte before the end, which is refused, and with
NUL bytes that pad the end, which are left out with a warning: there the messages must agree as
well, but for standard input, which the Windows tool names <entrée standard> rather than /dev/stdin.
A rebuilt archive's entries carry the time they were made, which the two runs cannot share: those
time fields are set to zero on both sides before the bytes are compared.

The Linux tool runs with LC_ALL=C.UTF-8, for a UTF-8 terminal as the Windows tool has one (it
sets its console to UTF-8) and the figures of the C locale; the Wine prefix's regional settings
must give the same figures (no thousands separator, HH:mm:ss), as scripts/test-windows.sh sets
them.
"""

import argparse
import codecs
import concurrent.futures
import io
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

# What each way of running gives to compare: the file written, standard output, standard error.
MODES = {
    "-o FICHIER": (["-q", "{source}", "-o", "resultat{ext}"], "resultat{ext}", None),
    "-o existant": (["-q", "{source}", "-o", "resultat{ext}"], "resultat{ext}", None),
    "-o -": (["-q", "-o", "-", "{source}"], None, "out"),
    "entrée standard": (["-q", "-o", "resultat{ext}", "-"], "resultat{ext}", None),
    "nom horodaté": (["-q", "{source}"], "GED_*", None),
    "--changes": (["-n", "-q", "--changes", "{source}"], None, "out"),
    "--report": (["-n", "-q", "--report", "{source}"], None, "err"),
}


def text_of(data: bytes) -> str:
    """The text of an 8-bit fixture: UTF-8 where it is, Latin-1 otherwise."""
    if data.startswith(codecs.BOM_UTF8):
        data = data[3:]
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def is_utf16(data: bytes) -> bool:
    return data[:2] in (codecs.BOM_UTF16_LE, codecs.BOM_UTF16_BE, b"0\x00", b"\x000")


def photo() -> bytes:
    return bytes(range(256)) * 8


def archive_of(text: bytes) -> bytes:
    """A GEDZIP archive of made-up dates, so that both tools get the very same bytes."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        archive.writestr(zipfile.ZipInfo("gedcom.ged", (2024, 3, 5, 14, 7, 8)), text, zipfile.ZIP_DEFLATED)
        archive.writestr(zipfile.ZipInfo("photos/photo.jpg", (2023, 1, 2, 3, 4, 6)), photo(), zipfile.ZIP_STORED)
    return buffer.getvalue()


def variants(path: pathlib.Path):
    """(name, extension, bytes) of each form a fixture is tried in."""
    data = path.read_bytes()
    stem = path.stem
    if is_utf16(data):
        yield f"{stem} (UTF-16)", ".ged", data
        return
    yield f"{stem} (8 bits)", ".ged", data
    text = text_of(data)
    yield f"{stem} (UTF-16 LE + BOM)", ".ged", codecs.BOM_UTF16_LE + text.encode("utf-16-le")
    yield f"{stem} (UTF-16 BE)", ".ged", text.encode("utf-16-be")
    yield f"{stem} (GEDZIP)", ".gdz", archive_of(data)


def without_entry_times(data: bytes) -> bytes:
    """A zip archive with the time and date of every entry set to zero, in its local headers and
    its central directory; anything else is returned as it is."""
    end = data.rfind(b"PK\x05\x06")
    if end < 0 or len(data) < end + 22:
        return data
    count, size, offset = struct.unpack_from("<HII", data, end + 10)
    out = bytearray(data)
    at = offset
    for _ in range(count):
        if data[at:at + 4] != b"PK\x01\x02":
            return data
        name, extra, comment = struct.unpack_from("<HHH", data, at + 28)
        (local,) = struct.unpack_from("<I", data, at + 42)
        out[at + 12:at + 16] = b"\0\0\0\0"
        if data[local:local + 4] == b"PK\x03\x04":
            out[local + 10:local + 14] = b"\0\0\0\0"
        at += 46 + name + extra + comment
    return bytes(out)


def run(command, folder: pathlib.Path, source: str, ext: str, words, stdin_path):
    arguments = [w.format(source=source, ext=ext) for w in words]
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
    try:
        done = subprocess.run(command + arguments, cwd=folder, stdin=stdin, capture_output=True,
                              env=environment, timeout=300)
    finally:
        if stdin_path:
            stdin.close()
    return done.returncode, done.stdout, done.stderr


def written(folder: pathlib.Path, pattern: str, ext: str):
    names = sorted(folder.glob(pattern.format(ext=ext)))
    return names[0].read_bytes() if len(names) == 1 else None


def compare(case, args, work: pathlib.Path):
    name, ext, data, mode = case
    words, file_pattern, stream = MODES[mode]
    sides = {}
    for side, command in (("linux", [args.linux]), ("windows", [args.wine, args.windows])):
        folder = pathlib.Path(tempfile.mkdtemp(dir=work, prefix=side + "-"))
        source = "arbre" + ext
        (folder / source).write_bytes(data)
        if mode == "-o existant":
            (folder / f"resultat{ext}").write_bytes(b"un ancien fichier, plus long que certains r\xe9sultats\r\n" * 40)
        status, out, err = run(command, folder, source, ext, words,
                               folder / source if mode == "entrée standard" else None)
        if file_pattern:
            result = written(folder, file_pattern, ext)
        else:
            result = out if stream == "out" else err
        if result is not None and ext == ".gdz":
            result = without_entry_times(result)
        sides[side] = (status, result, err)
    linux, windows = sides["linux"], sides["windows"]
    same = linux[0] == windows[0] and linux[1] == windows[1]
    if "NUL" in name and mode != "entrée standard":  # which Windows names <entrée standard>, not /dev/stdin
        same = same and linux[2] == windows[2]
    detail = ""
    if not same:
        detail = (f"statut {linux[0]} / {windows[0]}, "
                  f"{len(linux[1] or b'')} / {len(windows[1] or b'')} octets ; "
                  f"erreurs Windows : {windows[2].decode('utf-8', 'replace').strip()[:300]}")
    return name, mode, same, linux[0], detail


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux", required=True)
    parser.add_argument("--windows", required=True)
    parser.add_argument("--wine", required=True, help="the program that runs a Windows program (wine-run)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("folders", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    # The tools run in folders of their own.
    args.linux, args.windows, args.wine = (str(pathlib.Path(p).resolve()) for p in (args.linux, args.windows, args.wine))

    fixtures = []
    seen = set()
    for folder in args.folders:
        for path in sorted(folder.glob("*.ged")):
            data = path.read_bytes()
            if data not in seen:
                seen.add(data)
                fixtures.append(path)
    cases = [(name, ext, data, mode) for path in fixtures for name, ext, data in variants(path) for mode in MODES]
    eight_bit = [path.read_bytes() for path in fixtures if not is_utf16(path.read_bytes())]
    if eight_bit:
        long_text = b""
        while long_text.count(b"\n") + long_text.count(b"\r") < 4000:
            long_text += b"".join(data if data.endswith((b"\n", b"\r")) else data + b"\r\n" for data in eight_bit)
        cases += [("tous bout à bout (8 bits)", ".ged", long_text, mode) for mode in MODES]
        middle = long_text.index(b"\n", len(long_text) // 2) + 1
        cases += [("NUL avant la fin (8 bits)", ".ged", long_text[:middle] + b"\0" + long_text[middle:], mode)
                  for mode in MODES]
        cases += [("NUL en fin de fichier (8 bits)", ".ged", long_text + b"\0" * 4096, mode) for mode in MODES]

    work = pathlib.Path(tempfile.mkdtemp(prefix="quintolane-comparaison-"))
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            outcomes = list(pool.map(lambda case: compare(case, args, work), cases))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    different = [o for o in outcomes if not o[2]]
    for name, mode, same, status, detail in outcomes:
        verdict = "identique" if same else "DIFFÉRENT : " + detail
        print(f"  {name:45} {mode:16} (statut {status}) {verdict}")
    print(f"{len(outcomes) - len(different)} comparaisons identiques sur {len(outcomes)}, "
          f"{len(fixtures)} fichiers de test.")
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
