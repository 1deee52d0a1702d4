// Putting a freshly written file in place of another in one step, so that a reader sees the
// old file or the new one, never a mix. POSIX rename does that; Windows needs MoveFileEx.
#pragma once

#include <string>

// Moves `from` over `to`, replacing it. "" on success, else the reason.
std::string ReplaceFileWith(const std::string& from, const std::string& to);
