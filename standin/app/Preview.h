// Stand-in host: the preview of an ornament toy on the tree, as "Wumple.exe --preview TOY OUT"
// makes it.
//
// Hangs the toy on the tree (the Yulewood.toy beside TOY) in every look its variant values
// give, as a user would: created on the floor, picked up, dragged onto a branch and let go,
// each look in a scene of its own. Writes:
//   OUT.png        the contact sheet: one 120 x 120 cell per look, the ornament on its
//                  branch, variant A across (0, 1, ...), variant B down, in the order the
//                  values first give a new look (at most 16 of each);
//   OUT-swing.png  an animated PNG of its "HangingA" swing on the tree, one frame per host
//                  frame, 100 ms each, from the moment it is let go.
// Both are replaced in one step. Prints what it wrote, or why it could not.
#pragma once

#include <ostream>
#include <string>

// 0 when both pictures were written, 1 when the toy could not be hung or a file written.
int RunPreview(const std::string& toyPath, const std::string& outPrefix, std::ostream& out);
