"""The seven sound clips inside the built toy, taken out with pefile: each is a complete RIFF
WAVE file whose header is byte for byte the layout of its encoding, and ffmpeg, ffprobe and
sox read it with the table's duration and sample count, without a wrapped sample."""
import os
import sys
import unittest

import toyresources

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "audio"))
import clipcheck  # noqa: E402


class ClipsInTheToy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.toy = toyresources.ToyResources()

    def test_each_clip_decodes_as_laid_out(self):
        for name, *_ in clipcheck.CLIPS:
            with self.subTest(clip=name):
                self.assertIn(("WAV", name), self.toy.catalogue())
                failures = []
                clipcheck.check_clip(name, self.toy.data("WAV", name), failures)
                self.assertEqual(failures, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
