"""Two crafted 32-bit DLLs that the Wine loader itself trips over (an unhandled page fault in
its import handling), for the table of broken toys: the module check must refuse both before
they reach the loader.

    crafted_dlls.write(folder)   writes imports3584.toy and imports404.toy there
"""
import os
import struct

# mov eax, 1; ret 12: a DllMain that agrees to everything.
DLLMAIN = b"\xb8\x01\x00\x00\x00\xc2\x0c\x00"


def dll(sections, entry, headers_size, image_size, directories, total=None):
    """A PE32 DLL for i386 with file alignment 0x200 and section alignment 0x1000. `sections`
    are (name, rva, virtual size, file offset, stored size, data); `directories` maps a data
    directory's index to its (rva, size)."""
    dos = bytearray(64)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 60, 64)
    coff = struct.pack("<HHIIIHH", 0x14C, len(sections), 0, 0, 0, 224, 0x2102)
    optional = bytearray(struct.pack(
        "<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII", 0x10B, 2, 30, 0x200, 0, 0, entry, 0x1000, 0x1000,
        0x10000000, 0x1000, 0x200, 4, 0, 0, 0, 4, 0, 0, image_size, headers_size, 0, 3, 0,
        0x100000, 0x1000, 0x100000, 0x1000, 0, 16))
    for index in range(16):
        optional += struct.pack("<II", *directories.get(index, (0, 0)))
    out = bytearray(dos + b"PE\0\0" + coff + optional)
    for name, rva, virtual_size, at, stored, _ in sections:
        out += struct.pack("<8sIIIIIIHHI", name, virtual_size, rva, stored, at, 0, 0, 0, 0, 0x60000020)
    for name, rva, virtual_size, at, stored, data in sections:
        out += bytes(max(0, at + stored - len(out)))
        out[at:at + len(data)] = data
    return bytes(out if total is None else (out + bytes(total))[:total])


def imports3584():
    """Five sections after 1024 bytes of headers, 3584 bytes; the one import names its DLL at an
    address far past the image."""
    names = [b".text", b".data", b".rdata", b".idata", b".reloc"]
    descriptor = struct.pack("<IIIII", 0, 0, 0, 0x7FFFFFF0, 0x4000 + 40) + bytes(24)
    sections = [(name, 0x1000 * (i + 1), 0x200, 0x400 + 0x200 * i, 0x200,
                 DLLMAIN if i == 0 else descriptor if name == b".idata" else b"")
                for i, name in enumerate(names)]
    return dll(sections, 0x1000, 0x400, 0x6000, {1: (0x4000, 40)})


def imports404():
    """404 bytes, all of them headers; one section holds nothing stored, and the import
    directory lies past the image."""
    return dll([(b".text", 0x1000, 0x1000, 0, 0, b"")], 0, 404, 0x2000, {1: (0x50000, 20)}, total=404)


def write(folder):
    for name, data in (("imports3584.toy", imports3584()), ("imports404.toy", imports404())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
