"""The shipped toy's strips and palette, read with pefile: the FLH headers byte for byte, the FLM
pixels (bottom-up rows, fill bytes 253, the colours the art may use), the palette bitmap, and
the outline recomputed from the main picture's pixels against the table in the module."""
import collections
import struct
import unittest

import toyresources

TRANSPARENT = 253


def strip_header(count, width, height, entries):
    out = struct.pack("<IHHHH", 101, count, width, height, 0)
    for (left, top, name, value) in entries:
        out += struct.pack("<hhhhIHH16sII", left, top, left + width, top + height, 0, 256, 256,
                           name.encode("ascii"), value, 0)
    return out


MAIN_HEADER = strip_header(3, 321, 464, [(0, 0, "GrabbedA", 6), (0, 0, "DroppedA", 6),
                                         (0, 0, "RestingA", 7)])
AWAY_HEADER = strip_header(1, 33, 47, [(65, 65, "AwayA", 7)])

# Fixed palette entries as red, green, blue.
FIXED_COLOURS = {
    0: (255, 255, 255), 1: (128, 0, 0), 2: (0, 128, 0), 3: (128, 128, 0), 4: (0, 0, 128),
    5: (128, 0, 128), 6: (0, 128, 128), 7: (192, 192, 192), 8: (192, 204, 216), 9: (0, 0, 0),
    241: (0, 0, 0), 242: (0, 0, 0), 243: (0, 0, 0), 244: (0, 0, 0), 245: (255, 255, 255),
    246: (80, 100, 128), 247: (0, 0, 0), 248: (128, 128, 128), 249: (255, 0, 0),
    250: (0, 255, 0), 251: (255, 255, 0), 252: (0, 0, 255), 253: (255, 0, 255),
    254: (0, 255, 255), 255: (0, 0, 0),
    # the tree's own colours that are fixed: greens of the boughs, reds of the stand
    10: (36, 89, 60), 11: (20, 54, 43), 12: (54, 107, 78), 14: (55, 126, 75),
    25: (157, 42, 51), 27: (201, 57, 60), 38: (217, 75, 78),
}

# Rows of the outline the art is drawn to: row -> (left, right).
TELLING_ROWS = {
    0: (159, 159), 1: (159, 160), 10: (157, 162), 100: (101, 201), 200: (63, 256),
    300: (30, 278), 362: (0, 315), 364: (0, 317), 369: (9, 320), 419: (86, 242),
    420: (86, 242), 428: (123, 195), 429: (123, 195), 430: (123, 195), 441: (123, 195),
    442: (123, 195), 443: (123, 195), 444: (123, 195), 460: (99, 224), 463: (101, 108),
}


def picture_rows(flm, width, height):
    """Top-down rows of a strip's pixels (stored bottom-up, rows padded to 4 bytes)."""
    stride = (width + 3) & ~3
    return [flm[(height - 1 - r) * stride:(height - 1 - r) * stride + width] for r in range(height)]


def outline(rows):
    """Per row: (left, right) of the non-transparent pixels, or None for an empty row."""
    out = []
    for row in rows:
        xs = [x for x, v in enumerate(row) if v != TRANSPARENT]
        out.append((xs[0], xs[-1]) if xs else None)
    return out


class Strips(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.toy = toyresources.ToyResources()
        cls.main = cls.toy.data("FLM", "YULEWOOD_X1")
        cls.away = cls.toy.data("FLM", "YULEWOOD_X1_AWAY")

    def test_headers_byte_for_byte(self):
        self.assertEqual(len(MAIN_HEADER), 132)
        self.assertEqual(self.toy.data("FLH", "YULEWOOD_X1"), MAIN_HEADER)
        self.assertEqual(self.toy.data("FLH", "YULEWOOD_X1_AWAY"), AWAY_HEADER)

    def test_fill_bytes_are_transparent(self):
        for name, flm, width, height in (("main", self.main, 321, 464), ("away", self.away, 33, 47)):
            stride = (width + 3) & ~3
            self.assertEqual(len(flm), stride * height, name)
            for stored in range(height):
                with self.subTest(strip=name, stored_row=stored):
                    self.assertEqual(flm[stored * stride + width:(stored + 1) * stride],
                                     bytes([TRANSPARENT]) * (stride - width))

    def test_first_stored_row_is_the_bottom_row(self):
        expected = bytes(TRANSPARENT if not 101 <= x <= 108 else 0 for x in range(321))
        bottom = self.main[:321]
        self.assertEqual(bytes(TRANSPARENT if v == TRANSPARENT else 0 for v in bottom), expected)
        self.assertEqual(self.main[321:324], bytes([TRANSPARENT]) * 3)

    def test_main_picture_colours(self):
        counts = collections.Counter(b for row in picture_rows(self.main, 321, 464) for b in row)
        self.assertEqual(set(counts), (set(range(9, 161)) - {44}) | {TRANSPARENT})
        opaque = {i: n for i, n in counts.items() if i != TRANSPARENT}
        self.assertEqual(max(opaque, key=opaque.get), 10)

    def test_away_picture_colours_and_extent(self):
        rows = picture_rows(self.away, 33, 47)
        used = {b for row in rows for b in row}
        self.assertTrue(used <= set(range(10, 149)) | {TRANSPARENT}, sorted(used))
        opaque = [(x, y) for y, row in enumerate(rows) for x, v in enumerate(row) if v != TRANSPARENT]
        self.assertEqual(min(x for x, _ in opaque), 0)
        self.assertEqual(max(x for x, _ in opaque), 31)
        self.assertEqual(min(y for _, y in opaque), 1)
        self.assertEqual(max(y for _, y in opaque), 46)


class Outline(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.toy = toyresources.ToyResources()
        cls.rows = outline(picture_rows(cls.toy.data("FLM", "YULEWOOD_X1"), 321, 464))

    def test_no_empty_row(self):
        self.assertEqual([r for r, e in enumerate(self.rows) if e is None], [])

    def test_telling_rows(self):
        for row, extent in TELLING_ROWS.items():
            with self.subTest(row=row):
                self.assertEqual(self.rows[row], extent)
        self.assertEqual(self.rows[461][1], 223)
        self.assertEqual(self.rows[462][1], 220)
        self.assertTrue(all(self.rows[r][0] in (158, 159) for r in range(7)), self.rows[:7])

    def test_edges_and_the_lowest_rows(self):
        self.assertEqual([r for r, (a, _) in enumerate(self.rows) if a == 0], [362, 363, 364])
        self.assertEqual([r for r, (_, b) in enumerate(self.rows) if b == 320], [369])
        widths = [b - a + 1 for a, b in self.rows]
        self.assertEqual(max(widths), 318)
        self.assertEqual(widths.count(318), 1)
        self.assertEqual(widths.index(318), 364)
        for r in range(420, 464):
            with self.subTest(row=r):
                self.assertGreaterEqual(self.rows[r][0], 86)
                self.assertLessEqual(self.rows[r][1], 242)

    def test_rows_with_gaps(self):
        pixels = picture_rows(self.toy.data("FLM", "YULEWOOD_X1"), 321, 464)
        gaps = [r for r, (a, b) in enumerate(self.rows) if TRANSPARENT in pixels[r][a:b + 1]]
        self.assertEqual(len(gaps), 211)

    def test_table_in_the_module_is_the_recomputed_outline(self):
        table = b"".join(struct.pack("<hh", a, b) for a, b in self.rows)
        image = self.toy.file_bytes()
        self.assertEqual(image.count(table), 1,
                         "the module does not hold the outline recomputed from its own main picture")


class PaletteBitmap(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bmp = toyresources.ToyResources().data("BMP", "PALETTE")

    def test_headers(self):
        fields = struct.unpack("<2sIHHIIiiHHIIiiII", self.bmp[:54])
        self.assertEqual(fields, (b"BM", 1082, 0, 0, 1078, 40, 1, 1, 1, 8, 0, 4, 0, 0, 256, 256))
        self.assertEqual(self.bmp[1078:], b"\0\0\0\0")

    def entry(self, i):
        b, g, r, zero = self.bmp[54 + 4 * i:58 + 4 * i]
        return (r, g, b), zero

    def test_fixed_entries_and_fourth_bytes(self):
        for i in range(256):
            colour, zero = self.entry(i)
            with self.subTest(index=i):
                self.assertEqual(zero, 0)
                if i in FIXED_COLOURS:
                    self.assertEqual(colour, FIXED_COLOURS[i])

    def test_spare_entries_are_warm_colours(self):
        # 161 to 240: yellows, oranges, creams and reds: red leads and is bright.
        for i in range(161, 241):
            (r, g, b), _ = self.entry(i)
            with self.subTest(index=i):
                self.assertGreaterEqual(r, 150)
                self.assertGreaterEqual(r, g)
                self.assertGreaterEqual(r, b)

    def test_no_tree_colour_is_the_transparent_magenta(self):
        for i in range(10, 161):
            with self.subTest(index=i):
                self.assertNotEqual(self.entry(i)[0], (255, 0, 255))


if __name__ == "__main__":
    unittest.main(verbosity=2)
