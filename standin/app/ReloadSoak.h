// The soak of reloading, as "Wumple.exe --reload-soak TOY COUNT" runs it: the play window's
// reload (ToyReload.h), COUNT times over, of one toy module in one process, with a decorated
// tree in the scene.
//
// The scene: the tree (toys/Yulewood.toy) with four ornaments hung on its branches, of TOY when
// TOY is an ornament, else of toys/Bauble.toy, and one more lying on the floor. Each round
// reloads TOY from a fresh copy of its file (cross build: a new DLL loaded after the old one was
// unloaded; natively the module's registration made again: see ToyVersionCopy.h), runs 40
// frames, and draws the scene, which must be the very picture the round before drew. After each
// round it reads the process's gauges (ProcessGauges.h).
//
// Prints a line every 100 rounds and, at the end, the medians of the first 50 and the last 50
// rounds: the heap in use, the memory the process holds, handles and the lowest free TLS index.
// Exit status 1 when a round did not reload or drew another picture, when the handles or the
// TLS index of the last 50 rounds are above those of the first 50, or when the heap in use grew
// by more than kSoakMemorySlack (what the session's recording gains, a line or two a reload,
// stays well below). The memory the process holds is reported, not judged: it moves with how
// the heap is cut up as well as with leaks.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

constexpr uint64_t kSoakMemorySlack = 256 * 1024;

int RunReloadSoak(const std::string& toyPath, int count, std::ostream& out);
