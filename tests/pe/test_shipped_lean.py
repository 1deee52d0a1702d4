"""Every shipped file is stripped and carries nothing that changes from one build to the next:
no debug sections, no symbol table, no link time in the headers, and a PE checksum that is the
one its bytes give (so that it is a function of the content alone)."""
import unittest

import peinfo

SHIPPED = ("Yulewood.toy", "Bauble.toy", "Star.toy", "Wumple.exe")
SYMBOL_RECORD = 18


def section_names(pe):
    """The sections' names; a long one ("/N") read from the string table after the symbols."""
    header = pe.FILE_HEADER
    strings = pe.__data__[header.PointerToSymbolTable + SYMBOL_RECORD * header.NumberOfSymbols:]
    names = []
    for section in pe.sections:
        name = section.Name.rstrip(b"\0").decode(errors="replace")
        if name.startswith("/") and header.PointerToSymbolTable:
            at = int(name[1:])
            name = strings[at:strings.index(b"\0", at)].decode(errors="replace")
        names.append(name)
    return names


class ShippedFilesAreLean(unittest.TestCase):
    def test_each_file(self):
        for name in SHIPPED:
            with self.subTest(file=name):
                pe = peinfo.load(name)
                header = pe.FILE_HEADER
                self.assertEqual(header.NumberOfSymbols, 0, "COFF symbols left in")
                sections = section_names(pe)
                leftovers = [s for s in sections if s.startswith(".debug") or s.startswith("/")]
                self.assertEqual(leftovers, [], "debug sections left in: %s" % sections)
                self.assertEqual(header.TimeDateStamp, 0, "link time in the file header")
                if hasattr(pe, "DIRECTORY_ENTRY_EXPORT"):
                    self.assertEqual(pe.DIRECTORY_ENTRY_EXPORT.struct.TimeDateStamp, 0,
                                     "time in the export directory")
                if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
                    self.assertEqual(pe.DIRECTORY_ENTRY_RESOURCE.struct.TimeDateStamp, 0,
                                     "time in the resource directory")
                self.assertEqual(pe.OPTIONAL_HEADER.CheckSum, pe.generate_checksum(), "PE checksum")


if __name__ == "__main__":
    unittest.main()
