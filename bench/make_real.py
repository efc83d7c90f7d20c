#!/usr/bin/env python3
"""Writes a big GEDCOM file made of real ones: the sample files of a folder, one after the other,
again and again, until the file is at least a given size; for bench/compare.sh.

    make_real.py --fixtures DIR [--mib 231] [--ends crlf|lf] [--encoding 8-bit|utf-16le|utf-16be]
                 [--bom] -o OUT

Every sample file is taken whole, in the order of their names, its line ends made the chosen ones
(CR, LF and CR LF alike) and a byte-order mark at its start dropped. In 8-bit text the bytes stay
as they are; in 16-bit text they are read as UTF-8 where they are UTF-8 and as Latin-1 otherwise
(ANSEL files), and UTF-16 sample files as what they are. With --bom the file starts with a
byte-order mark of its encoding. The same arguments always give the same bytes. Prints the number
of lines written.
"""

import argparse
import codecs
import os
import re
import sys

BREAK = re.compile(rb"\r\n|\r|\n")
UNIT_BREAK = re.compile(r"\r\n|\r|\n")


def sample_text(data: bytes) -> str:
    """The text of a sample file for 16-bit output."""
    for bom, encoding in ((codecs.BOM_UTF16_LE, "utf-16-le"), (codecs.BOM_UTF16_BE, "utf-16-be")):
        if data.startswith(bom):
            return data[2:].decode(encoding)
    if data[:2] == b"0\x00":
        return data.decode("utf-16-le")
    if data[:2] == b"\x00" b"0":
        return data.decode("utf-16-be")
    if data.startswith(codecs.BOM_UTF8):
        data = data[3:]
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def sample_bytes(data: bytes) -> bytes:
    """The bytes of a sample file for 8-bit output: UTF-16 samples become UTF-8."""
    if data[:2] in (b"0\x00", b"\x00" b"0", codecs.BOM_UTF16_LE, codecs.BOM_UTF16_BE):
        return sample_text(data).encode("utf-8")
    return data[3:] if data.startswith(codecs.BOM_UTF8) else data


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fixtures", required=True, help="folder of real .ged files")
    parser.add_argument("--mib", type=float, default=231.0, help="least size of the file, in MiB")
    parser.add_argument("--ends", choices=["crlf", "lf"], default="crlf")
    parser.add_argument("--encoding", choices=["8-bit", "utf-16le", "utf-16be"], default="8-bit")
    parser.add_argument("--bom", action="store_true")
    parser.add_argument("-o", "--output", required=True)
    arguments = parser.parse_args()

    names = sorted(name for name in os.listdir(arguments.fixtures) if name.endswith(".ged"))
    if not names:
        print(f"make_real.py: no .ged file in {arguments.fixtures}", file=sys.stderr)
        return 2
    end = "\r\n" if arguments.ends == "crlf" else "\n"
    pieces = []
    piece_lines = []
    for name in names:
        with open(os.path.join(arguments.fixtures, name), "rb") as sample:
            data = sample.read()
        if arguments.encoding == "8-bit":
            lines = BREAK.split(sample_bytes(data))
            if lines and lines[-1] == b"":
                lines.pop()
            pieces.append(b"".join(line + end.encode() for line in lines))
            piece_lines.append(len(lines))
        else:
            lines = UNIT_BREAK.split(sample_text(data))
            if lines and lines[-1] == "":
                lines.pop()
            pieces.append("".join(line + end for line in lines).encode(arguments.encoding))
            piece_lines.append(len(lines))

    least = int(arguments.mib * 1048576)
    written = 0
    lines = 0
    with open(arguments.output, "wb") as out:
        if arguments.bom:
            out.write({"8-bit": codecs.BOM_UTF8, "utf-16le": codecs.BOM_UTF16_LE,
                       "utf-16be": codecs.BOM_UTF16_BE}[arguments.encoding])
        while written < least:
            for piece, count in zip(pieces, piece_lines):
                out.write(piece)
                written += len(piece)
                lines += count
                if written >= least:
                    break
    print(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
