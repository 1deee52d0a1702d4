// Putting a freshly written file in place of another in one step, so that a reader sees the
// old file or the new one, never a mix.
#pragma once

#include <string>

// Moves `from` over `to`, replacing it. "" on success, else the reason.
std::string ReplaceFileWith(const std::string& from, const std::string& to);

// Writes `bytes` to "PATH.new", flushed, and moves it over `path`. "" on success, else the
// reason; nothing is left behind on failure.
std::string WriteFileInOneStep(const std::string& path, const std::string& bytes);
