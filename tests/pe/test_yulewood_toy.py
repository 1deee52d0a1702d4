"""The shipped toy as any host sees it: a PE32 DLL for i386 named "Yulewood.toy" in its
export directory, exporting exactly the four entry points by name as ordinals 1 to 4, and
importing from nothing but the host, KERNEL32 and msvcrt."""
import unittest

import pefile

import peinfo

IMAGE_FILE_MACHINE_I386 = 0x14C
IMAGE_FILE_DLL = 0x2000
PE32_MAGIC = 0x10B


class YulewoodToy(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = peinfo.load("Yulewood.toy")

    def test_is_a_pe32_dll_for_i386(self):
        header = self.pe.FILE_HEADER
        self.assertEqual(header.Machine, IMAGE_FILE_MACHINE_I386, "machine")
        self.assertTrue(header.Characteristics & IMAGE_FILE_DLL, "DLL flag")
        self.assertEqual(self.pe.OPTIONAL_HEADER.Magic, PE32_MAGIC, "optional header magic")

    def test_export_directory_is_named_after_the_file(self):
        self.assertEqual(peinfo.export_directory_name(self.pe), "Yulewood.toy")

    def test_exports_exactly_the_four_entry_points_in_alphabetical_ordinals(self):
        self.assertEqual(peinfo.exports(self.pe), [
            (1, "GetDLLVersion"),
            (2, "GetFilmstrip"),
            (3, "GetLoadInfo"),
            (4, "GetSprite"),
        ])

    def test_exports_are_code_not_forwarders(self):
        text_sections = [s for s in self.pe.sections
                         if s.Characteristics & pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]]
        for symbol in self.pe.DIRECTORY_ENTRY_EXPORT.symbols:
            with self.subTest(export=symbol.name):
                self.assertIsNone(symbol.forwarder)
                self.assertTrue(any(s.contains_rva(symbol.address) for s in text_sections),
                                "export points into executable code")

    def test_imports_only_the_host_kernel32_and_msvcrt(self):
        self.assertEqual(sorted(d.lower() for d in peinfo.imported_dlls(self.pe)),
                         ["kernel32.dll", "msvcrt.dll", "wumple.exe"])

    def test_imports_the_host_classes_from_wumple_exe(self):
        names = [imp.name.decode() for entry in self.pe.DIRECTORY_ENTRY_IMPORT
                 if entry.dll.decode().lower() == "wumple.exe" for imp in entry.imports if imp.name]
        for wanted in ("VornNew", "VornDelete", "g_DataFile", "g_Oberon", "g_ShlGlobals"):
            with self.subTest(symbol=wanted):
                self.assertTrue(any(wanted in n for n in names), wanted + " imported from the host")


if __name__ == "__main__":
    unittest.main(verbosity=2)
