"""Every toy in dist/ (and the benchmark's empty reference toy, made the same way) is a DLL that
Windows from 95 on loads as it is meant to, checked in the file itself, since Wine's loader
forgives what Windows' does not:

- no TLS directory and no .tls or .CRT section: with static TLS, DisableThreadLibraryCalls
  fails, and Windows before Vista sets up no static TLS for a DLL loaded with LoadLibrary;
- the entry point is the toy's own DllMain, with no C runtime start-up before it; the lists of
  constructors and destructors that such start-up code would run are empty, and nothing of the
  C++ exception runtime is linked in (the toy's copy with symbols says so);
- imports from a short list: the host's classes, globals and allocator from Wumple.exe, two
  functions of KERNEL32, and from msvcrt.dll only memory and string functions that Windows
  95's msvcrt.dll has;
- a preferred base of its own in 0x10000000 to 0x1FFF0000, 64 KiB aligned, where the system's
  DLLs are not, and no two toys asking for overlapping places.

The test prints every toy's import list.
"""
import glob
import os
import unittest

import pefile

import peinfo
import vtables

KERNEL32_ALLOWED = {"DisableThreadLibraryCalls", "GetTickCount"}
MSVCRT_ALLOWED = {"malloc", "realloc", "free", "memcpy", "memmove", "memset", "memcmp", "strlen",
                  "strcmp", "strncmp", "_snprintf"}
HOST = "wumple.exe"

LOWEST_BASE = 0x10000000
HIGHEST_BASE = 0x1FFF0000
BASE_ALIGNMENT = 0x10000

# Symbols of the C++ exception runtime and of the C runtime's thread-local start-up: any of
# them in a toy means a piece that throws, or needs TLS, was linked in.
RUNTIME_SYMBOL_PREFIXES = ("__cxa_throw", "__cxa_begin_catch", "__gxx_personality", "_Unwind_",
                           "__emutls", "_tls_used", "__dyn_tls", "_CRT_MT", "__mingw_TLS",
                           "atexit", "_onexit", "__cxa_atexit", "_ZSt9terminatev")

TLS_DIRECTORY = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_TLS"]
REFERENCE_TOY = "EmptyToy.toy"


def toy_names():
    """Every .toy of dist/, then the reference toy."""
    return sorted(os.path.basename(p) for p in glob.glob(peinfo.shipped("*.toy"))) + [REFERENCE_TOY]


def toy_file(name):
    """The file the checks read: the shipped one, or the reference toy's copy with symbols
    (its stripped copy differs only in the symbols)."""
    return peinfo.with_symbols(name) if name == REFERENCE_TOY else peinfo.shipped(name)


def imports(pe):
    """{dll name in lower case: [function names]}."""
    found = {}
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        names = [i.name.decode() if i.name else "#%d" % i.ordinal for i in entry.imports]
        found.setdefault(entry.dll.decode().lower(), []).extend(names)
    return found


def import_problems(found):
    """What lies outside the short list, in words; empty when nothing does."""
    problems = []
    for dll, names in sorted(found.items()):
        if dll == HOST:
            continue
        allowed = {"kernel32.dll": KERNEL32_ALLOWED, "msvcrt.dll": MSVCRT_ALLOWED}.get(dll)
        if allowed is None:
            problems.append("imports from %s: %s" % (dll, ", ".join(sorted(names))))
            continue
        extra = sorted(set(names) - allowed)
        if extra:
            problems.append("imports from %s beyond the list: %s" % (dll, ", ".join(extra)))
    return problems


def list_entries(binary, start_symbol):
    """The functions of a constructor or destructor list (-1, the entries, then 0), each named
    by its symbols."""
    at = binary.address[start_symbol]
    assert binary.word(at) == 0xFFFFFFFF, "%s does not begin with -1" % start_symbol
    entries = []
    at += 4
    while binary.word(at) != 0:
        entries.append(binary.function_at(binary.word(at)) or hex(binary.word(at)))
        at += 4
    return entries


class ToysAsWindowsLoadsThem(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = toy_names()
        cls.files = {name: pefile.PE(toy_file(name)) for name in cls.names}
        cls.binaries = {name: vtables.Binary(name) for name in cls.names}
        print()
        for name in cls.names:
            found = imports(cls.files[name])
            print("%s (%d bytes, base 0x%08X):" % (name, os.path.getsize(toy_file(name)),
                                                    cls.files[name].OPTIONAL_HEADER.ImageBase))
            for dll, functions in sorted(found.items()):
                print("  %s: %s" % (dll, " ".join(functions)))

    def test_there_are_toys(self):
        self.assertIn("Yulewood.toy", self.names)
        self.assertGreater(len(self.names), 2, "no ornament toys in dist/")

    def test_no_static_tls(self):
        for name in self.names:
            with self.subTest(toy=name):
                pe = self.files[name]
                tls = pe.OPTIONAL_HEADER.DATA_DIRECTORY[TLS_DIRECTORY]
                self.assertEqual((tls.VirtualAddress, tls.Size), (0, 0), "a TLS directory")
                sections = [s.Name.rstrip(b"\0").decode(errors="replace") for s in pe.sections]
                self.assertEqual([s for s in sections if s in (".tls", ".CRT")], [],
                                 "sections of the C runtime's start-up: %s" % sections)

    def test_imports_within_the_list(self):
        for name in self.names:
            with self.subTest(toy=name):
                found = imports(self.files[name])
                self.assertEqual(import_problems(found), [])
                if name != REFERENCE_TOY:
                    self.assertIn(HOST, found, "imports nothing from the host")
                self.assertIn("DisableThreadLibraryCalls", found.get("kernel32.dll", []))

    def test_entry_point_is_the_toys_own(self):
        for name in self.names:
            with self.subTest(toy=name):
                binary = self.binaries[name]
                entry = binary.base + binary.pe.OPTIONAL_HEADER.AddressOfEntryPoint
                self.assertEqual(binary.function_at(entry), ("DllMain@12",),
                                 "the entry point is not the toy's DllMain")

    def test_no_constructors_or_destructors_of_statics(self):
        for name in self.names:
            with self.subTest(toy=name):
                binary = self.binaries[name]
                self.assertEqual(list_entries(binary, "__CTOR_LIST__"), [],
                                 "constructors of statics, which nothing would run")
                self.assertEqual(list_entries(binary, "__DTOR_LIST__"), [],
                                 "destructors of statics, which nothing would run")

    def test_no_exception_or_tls_runtime(self):
        prefixes = tuple(p.lstrip("_") for p in RUNTIME_SYMBOL_PREFIXES)
        for name in self.names:
            with self.subTest(toy=name):
                runtime = sorted(s for s in self.binaries[name].address
                                 if s.lstrip("_").startswith(prefixes))
                self.assertEqual(runtime, [], "exception or TLS runtime linked in")

    def test_bases_of_their_own(self):
        spans = []
        for name in self.names:
            with self.subTest(toy=name):
                header = self.files[name].OPTIONAL_HEADER
                base = header.ImageBase
                self.assertTrue(LOWEST_BASE <= base <= HIGHEST_BASE, "base 0x%08X" % base)
                self.assertEqual(base % BASE_ALIGNMENT, 0, "base 0x%08X" % base)
                self.assertLessEqual(base + header.SizeOfImage, HIGHEST_BASE + BASE_ALIGNMENT)
                spans.append((base, base + header.SizeOfImage, name))
        spans.sort()
        for (_, end, first), (start, _, second) in zip(spans, spans[1:]):
            self.assertLessEqual(end, start, "%s and %s ask for overlapping places (each base comes "
                                 "from the toy's name, cmake/YwToy.cmake: renaming one of them "
                                 "moves it)" % (first, second))


if __name__ == "__main__":
    unittest.main()
