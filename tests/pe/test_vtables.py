"""Slot orders of the virtual tables that toy and host must agree on, read from the built
Wumple.exe and the shipped toys (see vtables.py for how)."""
import os
import re
import unittest

import peinfo
import vtables

TREE = "18Sprite_Yulewood_X1"

# The tree's overrides in its main table. A virtual destructor takes two slots, complete
# (~D1) then deleting (~D0): together they are "the destructor" slot.
TREE_MAIN_OVERRIDES = {
    "~D1", "~D0",
    "RunClicksGrabbed(char const*)",
    "RunClicksDropped(char const*, char const*)",
    "AcceptDroppedSprite(AlpoSprite*)",
    "FixRects(bool)",
    "PutStuffInShelf()",
    "PlayFoleySound(EFoleySound, EFlavor)",
    "InitToyExtraCode(bool, Host*)",
    "RunClicks()",  # the main table's copy of the Host part's first slot
}


class TableTestCase(unittest.TestCase):
    def assertSlots(self, binary, table, expected):
        """`table` has exactly the slots of `expected`, each (class, method) in turn."""
        self.assertEqual(len(table), len(expected), table)
        for slot, (function, wanted) in enumerate(zip(table, expected)):
            self.assertIn(wanted, binary.methods(function), "slot %d: %s" % (slot, function))


class HostTables(TableTestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = vtables.Binary("Wumple.exe")

    def test_xdownload_table_is_the_destructor_then_do_init_download(self):
        tables = self.host.tables("9XDownload")
        self.assertEqual(len(tables), 1)
        self.assertSlots(self.host, tables[0], [
            ("XDownload", "~D1"),
            ("XDownload", "~D0"),
            ("XDownload", "DoInitDownload(LoadInfo&, XLibraryList*)"),
        ])

    def test_xsound_adds_play_sound_index_right_after_the_xdownload_slots(self):
        self.assertSlots(self.host, self.host.tables("6XSound")[0], [
            ("XSound", "~D1"),
            ("XSound", "~D0"),
            ("XDownload", "DoInitDownload(LoadInfo&, XLibraryList*)"),
            ("XSound", "PlaySoundIndex(int, bool, int, int, int)"),
        ])

    def test_accept_dropped_sprite_lies_between_on_move_into_and_get_more_room(self):
        main = [self.host.method(s, "AlpoSprite") for s in self.host.tables("10AlpoSprite")[0]]
        at = main.index("AcceptDroppedSprite(AlpoSprite*)")
        self.assertEqual(main[at - 1], "on_move_into_alpo_sprite(AlpoSprite*)")
        self.assertEqual(main[at + 1], "GetMoreRoom(AlpoSprite*)")

    def test_run_clicks_is_the_first_slot_of_the_host_part(self):
        groups = self.host.tables("10AlpoSprite")
        host_part = [t for t in groups[1:] if any("9RunClicksEv" in s for f in t for s in f)]
        self.assertEqual(len(host_part), 1, groups)
        self.assertTrue(any(s.endswith("N10AlpoSprite9RunClicksEv") for s in host_part[0][0]))


class ToyTables(TableTestCase):
    @classmethod
    def setUpClass(cls):
        cls.host = vtables.Binary("Wumple.exe")
        cls.toy = vtables.Binary("Yulewood.toy")

    def test_download_record_has_exactly_the_two_xdownload_slots(self):
        tables = self.toy.tables("16XDownload_Record")
        self.assertEqual(len(tables), 1)
        self.assertSlots(self.toy, tables[0], [
            ("XDownload_Record", "~D1"),
            ("XDownload_Record", "~D0"),
            ("XDownload", "DoInitDownload(LoadInfo&, XLibraryList*)"),  # the host's, imported
        ])

    def test_tree_main_table_overrides_exactly_its_slots_of_the_toysprite_table(self):
        toy_sprite = self.host.tables("9ToySprite")[0]
        tree = self.toy.tables(TREE)[0]
        self.assertEqual(len(tree), len(toy_sprite), "same number of slots")
        overridden = set()
        for slot, (base, own) in enumerate(zip(toy_sprite, tree)):
            with self.subTest(slot=slot, base=base, tree=own):
                mine = self.toy.method(own, "Sprite_Yulewood_X1")
                base_methods = self.host.methods(base)
                if mine is None:
                    # Inherited: the toy's slot reaches the same host function (an import).
                    self.assertTrue(self.toy.methods(own) & base_methods, "inherited unchanged")
                    continue
                overridden.add(mine)
                self.assertIn(mine, {m for _, m in base_methods}, "overrides this slot's method")
        self.assertEqual(overridden, TREE_MAIN_OVERRIDES)

    def test_secondary_tables_reach_the_tree_through_thunks(self):
        groups = self.toy.tables(TREE)[1:]
        # One symbol per slot, a mangled one where there is: thunks have names of their own.
        names = [[min([n for n in f if n.startswith("_Z")] or f, key=len) for f in table]
                 for table in groups]
        host_part = [t for t in names if any("RunClicks" in s for s in t)]
        self.assertEqual(len(host_part), 1, names)
        self.assertRegex(host_part[0][0], r"^_ZThn\d+_N18Sprite_Yulewood_X19RunClicksEv$")
        banner = [names[i] for i, t in enumerate(groups)
                  if any("GetBannerDataFromFile" in s for f in t for s in f)]
        self.assertEqual(len(banner), 1, names)
        self.assertRegex(banner[0][0], r"^_ZThn\d+_N18Sprite_Yulewood_X1D1Ev$")
        self.assertRegex(banner[0][1], r"^_ZThn\d+_N18Sprite_Yulewood_X1D0Ev$")
        smart = [t for t in names if len(t) == 2 and all("_ZTv" in s for s in t)]
        self.assertEqual(len(smart), 1, names)  # the virtual base XSmartObject
        self.assertRegex(smart[0][0], r"^_ZTv0_n\d+_N18Sprite_Yulewood_X1D1Ev$")
        self.assertRegex(smart[0][1], r"^_ZTv0_n\d+_N18Sprite_Yulewood_X1D0Ev$")


class OrnamentTables(unittest.TestCase):
    """Every ornament toy shipped puts the four variant operations right after the
    ToySprite table, in the contract's order."""

    VARIANTS = ["SetVariantA(int)", "GetVariantA() const", "SetVariantB(int)",
                "GetVariantB() const"]

    def test_variant_operations_follow_the_toysprite_table(self):
        toy_sprite = vtables.Binary("Wumple.exe").tables("9ToySprite")[0]
        shipped = [n for n in sorted(os.listdir(peinfo.DIST_DIR))
                   if n.endswith(".toy") and n != "Yulewood.toy"]
        if not shipped:
            self.skipTest("no ornament toys in dist/ yet")
        for name in shipped:
            toy = vtables.Binary(name)
            # A sprite class of its own, or the generic sprite of an ornament made from pictures.
            classes = [s[4:] for s in toy.address
                       if s.startswith("_ZTV") and ("Sprite_" in s or s == "_ZTV12DataOrnament")]
            self.assertTrue(classes, name + " has a sprite class")
            for mangled in classes:
                with self.subTest(toy=name, cls=mangled):
                    main = toy.tables(mangled)[0]
                    self.assertEqual(len(main), len(toy_sprite) + 4)
                    class_name = re.sub(r"^\d+", "", mangled)
                    tail = [toy.method(f, class_name) for f in main[-4:]]
                    self.assertEqual(tail, self.VARIANTS)


if __name__ == "__main__":
    unittest.main(verbosity=2)
