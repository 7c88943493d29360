#!/usr/bin/env python3
"""Writes zentorra.ico from the PNG icons of the Linux desktop, one PNG-compressed entry per size.

Usage: packaging/windows/make_ico.py   (run again when the icons change)
"""
import pathlib
import struct

here = pathlib.Path(__file__).resolve().parent
icons = here.parent / "icons"
sizes = [16, 24, 32, 48, 64, 128, 256]
pictures = [(icons / f"io.github.zentorra.Zentorra-{size}.png").read_bytes() for size in sizes]

header = struct.pack("<HHH", 0, 1, len(sizes))
offset = len(header) + 16 * len(sizes)
directory = b""
for size, picture in zip(sizes, pictures):
    # A width or height of 256 is written as 0; 32 bits per pixel.
    directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(picture), offset)
    offset += len(picture)
(here / "zentorra.ico").write_bytes(header + directory + b"".join(pictures))
