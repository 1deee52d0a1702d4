#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/.

The seeds are small, whole, valid inputs of each kind, so that the fuzzers start from the
formats rather than from nothing:
  data_file      instance-data files ("YWDF", version, entries in key order, CRC-32)
  scene_file     scene files (text lines, "end COUNT CRC")
  scene_script   scene scripts, the short ones of tests/scenes/
  script_run     the same scripts, run against the fake scene
  toyinspect     a small toy: a PE32 DLL with the four exports and one resource of each kind
  wav            a 16-bit PCM clip and an IMA ADPCM clip of one block
  tree_restore   byte strings for the tree target's input reader (numbers from the end,
                 record bytes from the front), some with the sample ornaments' paths
  png            the sample ornaments' pictures and small PNG files of every colour type,
                 bit depth and interlacing
  ornamentgen    ornament folders as one input: a manifest, then its PNG pictures, named
                 hung.png, a.png, b.png, c.png in that order

Run it from anywhere; it replaces the seed folders' contents.
"""
import pathlib
import random
import shutil
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE.parent.parent


def folder(name):
    path = HERE / name
    if path.exists():
        shutil.rmtree(path)
    path.mkdir(parents=True)
    return path


# --- instance-data files -------------------------------------------------------------------

def data_file(entries):
    body = b"YWDF" + struct.pack("<II", 1, len(entries))
    for key in sorted(entries):
        kind, data = entries[key]
        body += struct.pack("<H", len(key)) + key.encode() + struct.pack("<iI", kind, len(data)) + data
    return body + struct.pack("<I", zlib.crc32(body))


def tree_record(has_b, a, b, dx, dy, index, path):
    return struct.pack("<6i", has_b, a, b, dx, dy, index) + path.encode().ljust(264, b"\0")


def write_data_files():
    out = folder("data_file")
    (out / "empty.ywdf").write_bytes(data_file({}))
    (out / "tree.ywdf").write_bytes(data_file({
        "Yulewood 1": (3, struct.pack("<3i", 1, 2, 1)),
        "Yulewood 1 Ornament 0": (3, tree_record(0, 3, 0, -150, -200, 0, "toys/Bauble.toy")),
        "Yulewood 1 Ornament 1": (3, tree_record(1, 2, 1, -100, -320, 0, "toys/Star.toy")),
    }))


# --- scene files ---------------------------------------------------------------------------

def scene_file(shown, sprites):
    text = "yulewood-scene 1\nshown %s\n" % shown
    for s in sprites:
        text += "sprite %s\n" % s
    return text + "end %d %08x\n" % (len(sprites), zlib.crc32(text.encode()))


def write_scene_files():
    out = folder("scene_file")
    (out / "empty.yws").write_text(scene_file("Play", []))
    (out / "tree.yws").write_text(scene_file("Play", [
        "1 Play 240 116 0 0x00000000 yes yes yes no fir toys/Yulewood.toy",
        "2 Play 20 549 0 0x00000000 yes yes yes no red toys/Bauble.toy",
        "3 Shelf 0 0 0 0x00000010 no yes yes yes - toys/Star.toy",
    ]))


# --- scene scripts -------------------------------------------------------------------------

def write_scripts():
    scripts = sorted(p for p in (SOURCE / "tests" / "scenes").glob("*.scene") if p.stat().st_size <= 1024)
    for target in ("scene_script", "script_run"):
        out = folder(target)
        for script in scripts:
            shutil.copy(script, out / script.name)
        (out / "every_command.scene").write_text(
            "create fir toys/Yulewood.toy 0 at 240 116\n"
            "create red toys/Bauble.toy 0 at 20 549\n"
            "variant red 1 0\ncursor 30 559\npress\ndrag 370 286 10\nrelease\nwait 3\nclick\n"
            "expect hanging red on fir\nexpect hung fir 1\nexpect place red 360 276\n"
            "expect ornament fir at 360 276 looks 1 0\nexpect free red\nexpect anchored fir no\n"
            "expect held red no\nexpect area red Play\nexpect sprites 2\nshelf fir\ntakeout fir at 200 116\n"
            "show Limbo\nshow Play\nnote a note # and a comment\nsave x.saved\nopen x.saved\n"
            "expect stored fir 1\nclose\nrender x.png\nload missing.toy\n")


# --- a small toy ---------------------------------------------------------------------------

EXPORT_RVA, RESOURCE_RVA, FILE_ALIGN = 0x1000, 0x2000, 0x200


def align(value, to):
    return (value + to - 1) // to * to


def export_section(names):
    names = sorted(names)
    n = len(names)
    functions, name_table = 40, 40 + 4 * n
    ordinals = name_table + 4 * n
    b = bytearray(ordinals + 2 * n)
    struct.pack_into("<I", b, 12, EXPORT_RVA + len(b))
    b += b"Toy.toy\0"
    struct.pack_into("<7I", b, 16, 1, n, n, EXPORT_RVA + functions, EXPORT_RVA + name_table, EXPORT_RVA + ordinals, 0)
    for i, name in enumerate(names):
        struct.pack_into("<I", b, functions + 4 * i, EXPORT_RVA)
        struct.pack_into("<I", b, name_table + 4 * i, EXPORT_RVA + len(b))
        struct.pack_into("<H", b, ordinals + 2 * i, i)
        b += name.encode() + b"\0"
    return bytes(b)


def resource_section(resources):
    """resources: (type, name, bytes); a type or name "#N" is numbered. Language 1033."""
    def key(text):
        return (1, int(text[1:]), "") if text.startswith("#") else (0, 0, text)
    tree = {}
    for rtype, name, data in resources:
        tree.setdefault(key(rtype), {})[key(name)] = data
    b = bytearray()
    fixups = []  # (entry offset, key, target offset or None for a leaf, data)

    def directory(keys):
        at = len(b)
        named = sum(1 for k in keys if k[0] == 0)
        b.extend(struct.pack("<IIIHH", 0, 0, 0, named, len(keys) - named))
        b.extend(bytes(8 * len(keys)))
        return at

    root = directory(sorted(tree))
    for ti, tkey in enumerate(sorted(tree)):
        names = tree[tkey]
        tdir = directory(sorted(names))
        fixups.append((root + 16 + 8 * ti, tkey, tdir, None))
        for ni, nkey in enumerate(sorted(names)):
            ldir = directory([(1, 1033, "")])
            fixups.append((tdir + 16 + 8 * ni, nkey, ldir, None))
            fixups.append((ldir + 16, (1, 1033, ""), None, names[nkey]))
    leaves = []
    for at, k, target, data in fixups:
        if target is None:
            leaves.append((at, len(b), data))
            b.extend(bytes(16))
    for at, k, target, data in fixups:
        if k[0] == 0:
            name_field = 0x80000000 | len(b)
            b.extend(struct.pack("<H", len(k[2])) + k[2].encode("utf-16-le"))
        else:
            name_field = k[1]
        struct.pack_into("<I", b, at, name_field)
        if target is not None:
            struct.pack_into("<I", b, at + 4, 0x80000000 | target)
    for at, leaf, data in leaves:
        struct.pack_into("<I", b, at + 4, leaf)
        while len(b) % 4:
            b.append(0)
        struct.pack_into("<III", b, leaf, RESOURCE_RVA + len(b), len(data), 0)
        b.extend(data)
    return bytes(b)


def pe_image(exports, resources):
    e, r = export_section(exports), resource_section(resources)
    e_raw, r_raw = FILE_ALIGN, FILE_ALIGN + align(len(e), FILE_ALIGN)
    b = bytearray(FILE_ALIGN)
    b[0:2] = b"MZ"
    struct.pack_into("<I", b, 60, 64)
    b[64:68] = b"PE\0\0"
    struct.pack_into("<HH", b, 68, 0x14C, 2)
    struct.pack_into("<HH", b, 84, 224, 0x2102)
    opt = 88
    struct.pack_into("<H", b, opt, 0x10B)
    struct.pack_into("<III", b, opt + 28, 0x10000000, 0x1000, FILE_ALIGN)
    struct.pack_into("<II", b, opt + 56, RESOURCE_RVA + align(len(r), 0x1000), FILE_ALIGN)
    struct.pack_into("<I", b, opt + 92, 16)
    struct.pack_into("<II", b, opt + 96, EXPORT_RVA, len(e))
    struct.pack_into("<II", b, opt + 112, RESOURCE_RVA, len(r))
    for i, (name, rva, data, raw) in enumerate(((b".edata", EXPORT_RVA, e, e_raw), (b".rsrc", RESOURCE_RVA, r, r_raw))):
        at = opt + 224 + 40 * i
        b[at:at + len(name)] = name
        struct.pack_into("<IIII", b, at + 8, len(data), rva, align(len(data), FILE_ALIGN), raw)
        struct.pack_into("<I", b, at + 36, 0x40000040)
    return bytes(b) + e.ljust(align(len(e), FILE_ALIGN), b"\0") + r.ljust(align(len(r), FILE_ALIGN), b"\0")


def small_toy():
    load_info = struct.pack("<I", 1) + b"Sprite_Toy".ljust(32, b"\0") + b"Toy".ljust(32, b"\0") + struct.pack("<IHH", 10091, 3, 4)
    strings = b"".join(struct.pack("<H", len(t)) + t.encode("utf-16-le") for t in
                       ("Toy" if i in (8, 10) else "" for i in range(16)))
    flh = struct.pack("<IHHHH", 101, 2, 3, 2, 0)
    for name in ("GrabbedA", "RestingA"):
        flh += struct.pack("<hhhhIHH", 0, 0, 3, 2, 0, 256, 256) + name.encode().ljust(16, b"\0") + struct.pack("<II", 6, 0)
    palette = b"BM" + struct.pack("<IIIIiiHHIIiiII", 1082, 0, 1078, 40, 1, 1, 1, 8, 0, 4, 0, 0, 256, 256)
    palette += b"".join(bytes((i, i, 255 - i, 0)) for i in range(253)) + bytes((255, 0, 255, 0)) + bytes(8) + bytes(4)
    resources = [
        ("#10", "#1003", load_info),
        ("#6", "#63", strings),
        ("TXT", "BEVENT_TOY", b"A toy\tX\t0\t0\t0\t0\t-1\t-1\t-1\t-1\t-1\t-1\t0\t1\t70\t0\r\n\r\n\r\n"),
        ("TXT", "SOUNDS_TOY", b"Sounds root path=Art\\Toy\\Sounds\r\nding.wav\r\n\r\n\r\n"),
        ("FLH", "TOY", flh),
        ("FLM", "TOY", bytes((10, 11, 12, 253, 13, 253, 14, 253))),
        ("BMP", "PALETTE", palette),
        ("WAV", "DING", pcm_wav([0, 1000, -1000, 0])),
    ]
    return pe_image(["GetDLLVersion", "GetFilmstrip", "GetLoadInfo", "GetSprite"], resources)


def write_toys():
    out = folder("toyinspect")
    (out / "small.toy").write_bytes(small_toy())


# --- WAV clips -----------------------------------------------------------------------------

def pcm_wav(samples, rate=22050):
    data = struct.pack("<%dh" % len(samples), *samples)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, 2 * rate, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def ima_wav(rate=22050, block=36):
    per_block = 1 + 2 * (block - 4)
    fmt = struct.pack("<HHIIHHHH", 17, 1, rate, rate * block // per_block, block, 4, 2, per_block)
    data = struct.pack("<hBB", 100, 10, 0) + bytes(range(0x10, 0x10 + block - 4))
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"fact" + struct.pack("<II", 4, per_block) +
            b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def write_clips():
    out = folder("wav")
    (out / "pcm.wav").write_bytes(pcm_wav([0, 3000, -3000, 12000, -32768, 32767]))
    (out / "ima.wav").write_bytes(ima_wav())


# --- tree restore --------------------------------------------------------------------------

def write_tree_inputs():
    out = folder("tree_restore")
    draw = random.Random(1225)
    for size in (16, 300, 1200, 4000):
        (out / ("random-%d.bin" % size)).write_bytes(bytes(draw.randrange(256) for _ in range(size)))
    # Record bytes are read from the front: the sample ornaments' paths give re-created ones.
    for name in ("toys/Bauble.toy", "toys/Star.toy"):
        front = (name.encode() + b"\0").ljust(264, b"\0") * 4
        (out / ("paths-%s.bin" % name[5:-4].lower())).write_bytes(front + bytes(draw.randrange(256) for _ in range(200)))


# --- PNG pictures and ornament folders ------------------------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def small_pngs():
    """(name, bytes): 5 x 3 pictures (interlaced: filtered rows of its seven passes)."""
    rgba = b"".join(b"\0" + b"".join(bytes([x * 40, y * 60, 200, 0 if x == y else 255]) for x in range(5))
                    for y in range(3))
    palette = png_chunk(b"PLTE", bytes([110, 10, 20, 220, 40, 50, 200, 160, 40])) + png_chunk(b"tRNS", b"\0")
    # Pass 1 holds pixel (0, 0), transparent; the other passes are opaque white.
    adam7 = b"\0" + bytes(4) + b"".join(b"\0" + b"\xff" * (4 * w) for w, h in ((1, 1), (1, 1), (3, 1), (2, 2), (5, 1))
                                        for _ in range(h))
    return [
        ("rgba.png", png(5, 3, 8, 6, rgba)),
        ("palette.png", png(5, 3, 8, 3, b"".join(b"\0" + bytes([0, 1, 2, 1, 0]) for _ in range(3)), extra=palette)),
        ("grey1.png", png(9, 2, 1, 0, b"\0\xaa\x80\0\0\x80")),
        ("grey-alpha.png", png(2, 2, 8, 4, b"\0\x10\0\x20\xff\0\x30\xff\x40\x80")),
        ("rgb16.png", png(1, 2, 16, 2, b"\0" + bytes(6) + b"\0" + b"\x12\x34" * 3)),
        ("interlaced.png", png(5, 3, 8, 6, adam7, interlace=1)),
    ]


def write_pngs():
    out = folder("png")
    for sample in ("Bauble/hung.png", "Star/five.png", "Star/six.png"):
        (out / sample.replace("/", "-").lower()).write_bytes((SOURCE / "ornaments" / sample).read_bytes())
    for name, data in small_pngs():
        (out / name).write_bytes(data)


def write_ornament_folders():
    out = folder("ornamentgen")
    ornaments = SOURCE / "ornaments"
    bauble = (ornaments / "Bauble" / "ornament.txt").read_bytes()
    (out / "bauble.bin").write_bytes(bauble + (ornaments / "Bauble" / "hung.png").read_bytes())
    star = (ornaments / "Star" / "ornament.txt").read_bytes()
    star = star.replace(b"five.png", b"hung.png").replace(b"six.png", b"a.png").replace(b"eight.png", b"b.png")
    (out / "star.bin").write_bytes(star + b"".join((ornaments / "Star" / name).read_bytes()
                                                  for name in ("five.png", "six.png", "eight.png")))
    drawn = (b"base Drawn_X1\nname Drawn\nkind 64\nbanner Drawn swing\nHungA picture hung.png\n"
             b"HangingA pictures a.png b.png a.png\nramp red #6E0A14 #DC2832 #C8A028\n"
             b"ramp blue #0A1E6E #326EE1 #C8A028\nvariant B colours red blue\n")
    pictures = dict(small_pngs())
    (out / "drawn-swing.bin").write_bytes(drawn + pictures["palette.png"] + pictures["palette.png"] +
                                          pictures["interlaced.png"])


if __name__ == "__main__":
    write_data_files()
    write_scene_files()
    write_scripts()
    write_toys()
    write_clips()
    write_tree_inputs()
    write_pngs()
    write_ornament_folders()
