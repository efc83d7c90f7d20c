#!/usr/bin/env python3
"""Writes files of exactly the size of a given GEDCOM file but of another shape, for bench/shapes.sh.

    make_shapes.py --like bench/data/bench-10M.ged --shape SHAPE -o OUT

Shapes:
  line-of-x      one single line of "x", without any blank or line break
  line-of-words  one single line "0 NOTE " followed by words and blanks
  no-name        the lines of the model whose tag holds no NAME, again and again, ended by a
                 NOTE line that makes the size exact; its GIVN and SURN lines stay as they are
"""

import argparse
import os
import sys

WORDS = b"baptise le lendemain en l'eglise paroissiale parrain oncle maternel marraine tante "


def repeated(piece: bytes, size: int) -> bytes:
    return (piece * (size // len(piece) + 1))[:size]


def without_name_lines(model: bytes, size: int) -> bytes:
    kept = []
    for line in model.split(b"\r\n"):
        fields = line.split(b" ")
        if len(fields) > 1 and b"NAME" in fields[1]:
            continue
        kept.append(line)
    body = b"\r\n".join(kept)
    if not body.endswith(b"\r\n"):
        body += b"\r\n"
    text = bytearray()
    while len(text) + len(body) <= size:
        text += body
    rest = size - len(text)
    lines = body.split(b"\r\n")
    for line in lines:
        if len(line) + 2 > rest:
            break
        text += line + b"\r\n"
        rest -= len(line) + 2
    if rest > 0:
        text += repeated(b"1 NOTE " + WORDS, rest)  # the last line, without a break
    return bytes(text)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--like", required=True, help="the file whose size to take")
    parser.add_argument("--shape", required=True, choices=["line-of-x", "line-of-words", "no-name"])
    parser.add_argument("-o", "--output", required=True)
    arguments = parser.parse_args()

    size = os.path.getsize(arguments.like)
    if arguments.shape == "line-of-x":
        text = repeated(b"x", size)
    elif arguments.shape == "line-of-words":
        text = b"0 NOTE " + repeated(WORDS, size - 7)
    else:
        with open(arguments.like, "rb") as model:
            text = without_name_lines(model.read(), size)
    assert len(text) == size
    with open(arguments.output, "wb") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
