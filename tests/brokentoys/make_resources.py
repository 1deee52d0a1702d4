#!/usr/bin/python3
"""Writes the broken toys' resources into OUTDIR (make_resources.py OUTDIR), every number
little-endian:
  loadinfo.bin          u32 1; class name char[32] "Sprite_Broken_X1"; display name char[32]
                        "Broken"; u32 10091, u16 3, u16 4
  BROKEN_X1.flh         u32 101, u16 2 entries, u16 width 5, u16 height 3, u16 0; per entry
                        i16 left, top, right, bottom; u32 first picture; u16 256, u16 256;
                        char[16] name; u32 value; u32 picture count: "HungA" 1 picture from 0,
                        "HangingA" 2 pictures from 1
  BROKEN_X1.flm         three 5 x 3 pictures, bottom row first, rows padded with 253 to 8 bytes
  PALETTE.bmp           a 1 x 1 8-bit bitmap whose colour table is a grey ramp, 253 magenta
  BEVENT_BROKEN_X1.txt  the banner line: the text and fifteen TAB-separated fields, CR LF
"""
import os
import struct
import sys

WIDTH, HEIGHT, STRIDE = 5, 3, 8


def entry(name, first, count):
    return (struct.pack("<4hI2H", 0, 0, WIDTH, HEIGHT, first, 256, 256)
            + name.encode("ascii").ljust(16, b"\0") + struct.pack("<2I", 6, count))


def picture(colour):
    row = bytes([colour] * WIDTH) + bytes([253] * (STRIDE - WIDTH))
    return row * HEIGHT


def palette():
    table = b"".join(struct.pack("<4B", i, i, i, 0) for i in range(256))
    table = table[:253 * 4] + struct.pack("<4B", 255, 0, 255, 0) + table[254 * 4:]
    header = struct.pack("<2sI2HI", b"BM", 1082, 0, 0, 1078)
    info = struct.pack("<I2i2H6I", 40, 1, 1, 1, 8, 0, 4, 0, 0, 256, 256)
    return header + info + table + bytes(4)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "loadinfo.bin": struct.pack("<I", 1) + b"Sprite_Broken_X1".ljust(32, b"\0")
                        + b"Broken".ljust(32, b"\0") + struct.pack("<I2H", 10091, 3, 4),
        "BROKEN_X1.flh": struct.pack("<I4H", 101, 2, WIDTH, HEIGHT, 0)
                         + entry("HungA", 0, 1) + entry("HangingA", 1, 2),
        "BROKEN_X1.flm": picture(20) + picture(40) + picture(60),
        "PALETTE.bmp": palette(),
        "BEVENT_BROKEN_X1.txt": b"A toy with one thing wrong\tX\t0\t0\t0\t0\t-1\t-1\t-1\t-1\t-1\t-1"
                                b"\t0\t1\t70\t0\r\n\r\n\r\n",
    }
    for name, data in files.items():
        path = os.path.join(out, name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
