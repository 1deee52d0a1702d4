// The one platform piece of ToyVersions.h: making and removing the copy a version is loaded
// from. Cross build (ToyVersionCopy_win32.cpp): a copy of the file on disk. Native build
// (ToyVersionCopy_native.cpp): the toys are linked into the program, so a "copy" is the
// module's registration (ModuleLibrary.h) made again under the copy's name, with the same code
// and resources.
#pragma once

#include <string>

// False, with `error` saying why, when the copy cannot be made.
bool MakeToyVersionCopy(const std::string& path, const std::string& copy, std::string& error);
void RemoveToyVersionCopy(const std::string& copy);
// Removes whatever copies an earlier run left in `folder`.
void RemoveLeftoverToyVersionCopies(const std::string& folder);
