"""Reading the resources of a built toy with pefile: the catalogue and each resource's bytes.

Shared by the resource tests (tests/pe/test_resources*.py); not a test itself.
"""
import os
import sys

try:
    import pefile
except ImportError:  # the wrong python3 (one without Debian's python3-pefile)
    sys.exit("pefile is missing: run this with /usr/bin/python3 (Debian's python3-pefile)")

SOURCE_DIR = os.environ.get("YW_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DIST_DIR = os.environ.get("YW_DIST_DIR", os.path.join(SOURCE_DIR, "dist"))
TOY_PATH = os.path.join(DIST_DIR, "Yulewood.toy")

RT_STRING = 6
RT_RCDATA = 10


def _key(entry):
    """A resource directory entry's name: the upper-case string, or the numeric id."""
    return str(entry.name) if entry.name is not None else entry.id


class ToyResources:
    """Every resource of a PE file as {(type, name): (language, code page, bytes)}."""

    def __init__(self, path=TOY_PATH):
        self.pe = pefile.PE(path)
        self.entries = {}
        self.languages = {}
        if not hasattr(self.pe, "DIRECTORY_ENTRY_RESOURCE"):
            return
        for rtype in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for name in rtype.directory.entries:
                for lang in name.directory.entries:
                    data = lang.data.struct
                    raw = self.pe.get_data(data.OffsetToData, data.Size)
                    key = (_key(rtype), _key(name))
                    self.entries.setdefault(key, []).append((lang.id, data.CodePage, raw))

    def catalogue(self):
        """{(type, name): [(language, code page, size)]}"""
        return {k: [(l, c, len(b)) for (l, c, b) in v] for k, v in self.entries.items()}

    def data(self, rtype, name):
        (_, _, raw), = self.entries[(rtype, name)]
        return raw

    def file_bytes(self):
        return bytes(self.pe.__data__)


def script_lists_clips():
    """True once the resource script carries the sound clips (they come with their own work)."""
    with open(os.path.join(SOURCE_DIR, "module", "Yulewood.rc")) as f:
        return any(line.split()[1:2] == ["WAV"] for line in f if not line.lstrip().startswith("//"))
