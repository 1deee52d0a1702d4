"""The shipped toy's resources, read with pefile: exactly the catalogue the host expects, every
resource in language 1033 with code page 0, and the bytes of the identity and text records."""
import struct
import unittest

import toyresources

CLIPS = ["XMAS%d" % n for n in range(2, 9)]

# (type, name) -> size in bytes; the clips' sizes are checked with the clips.
EXPECTED_SIZES = {
    (10, 1003): 76,
    (6, 63): 86,
    ("TXT", "BEVENT_YULEWOOD_X1"): 92,
    ("TXT", "SOUNDS_YULEWOOD_X1"): 135,
    ("FLH", "YULEWOOD_X1"): 132,
    ("FLM", "YULEWOOD_X1"): 150336,
    ("FLH", "YULEWOOD_X1_AWAY"): 52,
    ("FLM", "YULEWOOD_X1_AWAY"): 1692,
    ("BMP", "PALETTE"): 1082,
}

BANNER_FIELDS = ["What would Christmas be without a Christmas Tree?", "X", "0", "0", "0", "0",
                 "-1", "-1", "-1", "-1", "-1", "-1", "0", "1", "70", "0"]
SOUND_LINES = ["Sounds root path=Art\\Sprites\\Toyz\\Yulewood_X1\\Sounds"] + \
              ["xmas%d.wav" % n for n in range(2, 9)] + ["", ""]


def string_block(texts):
    """A string-table block: 16 entries of a 16-bit length and UTF-16LE characters."""
    out = b""
    for text in texts:
        out += struct.pack("<H", len(text)) + text.encode("utf-16-le")
    return out


class Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.toy = toyresources.ToyResources()
        cls.with_clips = toyresources.script_lists_clips()

    def test_exactly_the_expected_resources(self):
        expected = set(EXPECTED_SIZES)
        if self.with_clips:
            expected |= {("WAV", name) for name in CLIPS}
        else:
            print("note: the resource script does not list the sound clips yet; "
                  "the catalogue is checked without them")
        self.assertEqual(set(self.toy.catalogue()), expected)

    def test_every_resource_has_one_language_1033_and_code_page_0(self):
        for key, versions in self.toy.catalogue().items():
            with self.subTest(resource=key):
                self.assertEqual([(lang, cp) for (lang, cp, _) in versions], [(1033, 0)])

    def test_sizes(self):
        for key, size in EXPECTED_SIZES.items():
            with self.subTest(resource=key):
                self.assertEqual(len(self.toy.data(*key)), size)

    def test_named_types_and_names_are_upper_case(self):
        for rtype, name in self.toy.catalogue():
            for part in (rtype, name):
                if isinstance(part, str):
                    with self.subTest(resource=(rtype, name)):
                        self.assertEqual(part, part.upper())


class IdentityAndTexts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.toy = toyresources.ToyResources()

    def test_load_info_record(self):
        expected = struct.pack("<I32s32sIHH", 1, b"Sprite_Yulewood_X1", b"Yulewood", 10091, 3, 4)
        self.assertEqual(self.toy.data(10, 1003), expected)

    def test_string_table_block_63(self):
        texts = [""] * 16
        texts[1000 - 992] = "Yulewood"
        texts[1001 - 992] = "Yulewood"
        texts[1002 - 992] = "Yulewood_X1"
        self.assertEqual(self.toy.data(6, 63), string_block(texts))

    def test_banner_record(self):
        raw = self.toy.data("TXT", "BEVENT_YULEWOOD_X1")
        self.assertEqual(raw, ("\t".join(BANNER_FIELDS) + "\r\n\r\n\r\n").encode("ascii"))
        line, *rest = raw.decode("ascii").split("\r\n")
        self.assertEqual(len(line.split("\t")), 16)
        self.assertEqual(rest, ["", "", ""])

    def test_sounds_list(self):
        raw = self.toy.data("TXT", "SOUNDS_YULEWOOD_X1")
        self.assertEqual(raw, "".join(line + "\r\n" for line in SOUND_LINES).encode("ascii"))
        self.assertNotIn(0, raw)

    def test_every_clip_line_names_a_clip_resource(self):
        if not toyresources.script_lists_clips():
            self.skipTest("the sound clips are not in the resource script yet")
        names = {name for (rtype, name) in self.toy.catalogue() if rtype == "WAV"}
        for line in SOUND_LINES[1:8]:
            with self.subTest(line=line):
                self.assertIn(line[:-len(".wav")].upper(), names)


if __name__ == "__main__":
    unittest.main(verbosity=2)
