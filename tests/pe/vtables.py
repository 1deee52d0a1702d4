"""Reading C++ virtual tables out of the built PE files, for the tests of slot orders.

The bytes come from pefile; the addresses of tables, type infos and functions come from the
COFF symbol table as the cross toolchain's nm lists it, both read from the copies the build
keeps with their symbols (the shipped files are stripped; their code is the same). Symbol
names are the Itanium-mangled ones (nm's extra leading underscore of i386 COFF removed).

A table group (the symbol _ZTV<class>) holds the primary table and then one secondary table
per base that has its own: each is some offset words, the type-info pointer, then the slots.
tables() answers them in order, each as the list of the functions its slots point to; a
function is the tuple of every symbol at its address (the toolchain may give one body several
names, e.g. a defaulted destructor of a class and of its base).
"""
import os
import subprocess

import pefile

import peinfo

NM = os.environ.get("YW_NM", "i686-w64-mingw32-nm")
CXXFILT = os.environ.get("YW_CXXFILT", "i686-w64-mingw32-c++filt")


class Binary:
    def __init__(self, name):
        self.pe = pefile.PE(peinfo.with_symbols(name))
        self.base = self.pe.OPTIONAL_HEADER.ImageBase
        listing = subprocess.run([NM, peinfo.with_symbols(name)], check=True, capture_output=True,
                                 text=True).stdout
        self.address = {}   # symbol -> address
        self.functions = {}  # code address -> [symbol]
        for line in listing.splitlines():
            parts = line.split()
            if len(parts) != 3:
                continue
            value, kind, symbol = parts
            if symbol.startswith("_"):
                symbol = symbol[1:]
            address = int(value, 16)
            self.address.setdefault(symbol, address)
            if kind in "Tt":
                self.functions.setdefault(address, []).append(symbol)
        names = sorted({n for group in self.functions.values() for n in group})
        plain = subprocess.run([CXXFILT, "-n"], input="\n".join(names), check=True,
                               capture_output=True, text=True).stdout.splitlines()
        self.demangled = dict(zip(names, plain))

    def word(self, address):
        return self.pe.get_dword_at_rva(address - self.base)

    def function_at(self, address):
        """Every symbol of the code at `address`, or None when it is no function."""
        names = self.functions.get(address)
        return tuple(sorted(names)) if names else None

    def tables(self, mangled_class):
        """The tables of the group of `mangled_class` (e.g. "18Sprite_Yulewood_X1")."""
        start = self.address["_ZTV" + mangled_class]
        typeinfo = self.address["_ZTI" + mangled_class]
        found = []
        at = start
        while True:
            # Offset words up to the type-info pointer; a group ends where none follows.
            for skip in range(8):
                if self.word(at + 4 * skip) == typeinfo:
                    break
            else:
                return found
            at += 4 * (skip + 1)
            slots = []
            while self.function_at(self.word(at)) is not None:
                slots.append(self.function_at(self.word(at)))
                at += 4
            if not slots:
                return found
            found.append(slots)


    def method(self, function, class_name):
        """The method `function` is of class `class_name`, else None: "GetMoreRoom(AlpoSprite*)",
        "GetVariantA() const"; destructors as "~D1" (complete), "~D0" (deleting) or "~D2"."""
        for symbol in function or ():
            plain = self.demangled.get(symbol, "")
            if not plain.startswith(class_name + "::"):
                continue
            rest = plain[len(class_name) + 2:]
            if rest.startswith("~"):
                return "~" + symbol[-4:-2]  # D0, D1 or D2 (base object)
            return rest
        return None

    def methods(self, function):
        """Every (class, method) that `function` is, as method() spells the method."""
        found = set()
        for symbol in function or ():
            plain = self.demangled.get(symbol, "")
            if "::" in plain and not plain.startswith(("non-virtual thunk", "virtual thunk")):
                owner = plain.split("(")[0].rsplit("::", 1)[0]
                found.add((owner, self.method((symbol,), owner)))
        return found
