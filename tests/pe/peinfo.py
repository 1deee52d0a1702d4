"""Shared helpers of the PE tests: where the shipped files are, and reading them with pefile.

Each tests/pe/test_*.py is one CTest test of the cross build, run with Debian's python3.
"""
import os
import sys

try:
    import pefile
except ImportError:  # the wrong python3 (one without Debian's python3-pefile)
    sys.exit("pefile is missing: run this with /usr/bin/python3 (Debian's python3-pefile)")

DIST_DIR = os.environ.get(
    "YW_DIST_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "dist"))


# The same files as linked, before they were stripped: their symbols name what is where.
SYMBOLS_DIR = os.environ.get(
    "YW_SYMBOLS_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "cross", "with-symbols"))


def with_symbols(name):
    """The path of a shipped file's copy with its symbols."""
    return os.path.join(SYMBOLS_DIR, name)


def shipped(name):
    """The path of a shipped file in dist/."""
    return os.path.join(DIST_DIR, name)


def load(name):
    """The parsed PE file of a shipped file."""
    return pefile.PE(shipped(name))


def exports(pe):
    """[(ordinal, name)] of the export directory, in ordinal order."""
    if not hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
        return []
    return sorted((s.ordinal, s.name.decode() if s.name else None)
                  for s in pe.DIRECTORY_ENTRY_EXPORT.symbols)


def export_directory_name(pe):
    return pe.DIRECTORY_ENTRY_EXPORT.name.decode() if hasattr(pe, "DIRECTORY_ENTRY_EXPORT") else None


def imported_dlls(pe):
    """The names of the imported DLLs, as the import table spells them."""
    if not hasattr(pe, "DIRECTORY_ENTRY_IMPORT"):
        return []
    return [entry.dll.decode() for entry in pe.DIRECTORY_ENTRY_IMPORT]
