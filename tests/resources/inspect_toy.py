"""toyinspect on the shipped toy and on damaged copies of it: the toy passes and its previews
are written; each damage is named by resource and offset, with a non-zero exit.

Environment: YW_TOYINSPECT (the program), YW_DIST_DIR (where Yulewood.toy is).
"""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "pe"))
import toyresources  # noqa: E402  (pefile, and where the toy is)

TOYINSPECT = os.environ.get("YW_TOYINSPECT", "toyinspect")


def run(path, *options):
    done = subprocess.run([TOYINSPECT, *options, path], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout + done.stderr


def png_header(path):
    """(width, height, colour type) from a PNG's IHDR chunk."""
    with open(path, "rb") as f:
        head = f.read(26)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    width, height, _, colour = struct.unpack(">IIBB", head[16:26])
    return width, height, colour


class ShippedToy(unittest.TestCase):
    def test_no_problem_and_previews(self):
        with tempfile.TemporaryDirectory() as out:
            code, text = run(toyresources.TOY_PATH, "--previews", out)
            self.assertEqual(code, 0, text)
            self.assertIn("No problems found.", text)
            for name, size in (("YULEWOOD_X1.png", (321, 464)), ("YULEWOOD_X1_AWAY.png", (33, 47)),
                               ("PALETTE.png", (256, 256))):
                with self.subTest(preview=name):
                    self.assertEqual(png_header(os.path.join(out, name)), size + (6,))  # RGBA


    def test_nothing_written_unless_asked(self):
        with tempfile.TemporaryDirectory() as here:
            done = subprocess.run([TOYINSPECT, os.path.abspath(toyresources.TOY_PATH)], cwd=here,
                                  capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            self.assertEqual(os.listdir(here), [])


class DamagedCopies(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(toyresources.TOY_PATH, "rb") as f:
            cls.original = f.read()
        pe = toyresources.pefile.PE(data=cls.original)
        cls.leaves = {}
        for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for name in rtype.directory.entries:
                for lang in name.directory.entries:
                    key = (str(rtype.name) if rtype.name else rtype.id, str(name.name) if name.name else name.id)
                    struct_ = lang.data.struct
                    cls.leaves[key] = (struct_.get_file_offset(), pe.get_offset_from_rva(struct_.OffsetToData))

    def inspect(self, damaged):
        with tempfile.TemporaryDirectory() as out:
            path = os.path.join(out, "Damaged.toy")
            with open(path, "wb") as f:
                f.write(damaged)
            return run(path, "--no-previews")

    def test_each_damage_is_named(self):
        flh_data = self.leaves[("FLH", "YULEWOOD_X1")][1]
        flm_data = self.leaves[("FLM", "YULEWOOD_X1")][1]
        load_info_leaf = self.leaves[(10, 1003)][0]
        cases = [
            ("truncated inside the main picture", self.original[:flm_data + 1000],
             "FLM YULEWOOD_X1: expected its 150336 bytes within the file"),
            ("load-info one byte short",
             self.original[:load_info_leaf + 4] + struct.pack("<I", 75) + self.original[load_info_leaf + 8:],
             "RCDATA 1003: expected 76 bytes for 1 records, found 75 bytes"),
            ("bad strip header", self.original[:flh_data] + b"\x66" + self.original[flh_data + 1:],
             "FLH YULEWOOD_X1, byte 0: expected 101, found 102"),
            ("not a PE file", b"NOTAPE" + self.original[6:], "file, byte 0: not a 32-bit Windows DLL: it does not begin with the \"MZ\" of a Windows program"),
        ]
        for name, damaged, expected in cases:
            with self.subTest(damage=name):
                code, text = self.inspect(damaged)
                self.assertNotEqual(code, 0, text)
                self.assertIn(expected, text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
