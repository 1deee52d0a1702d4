// Natively toys are linked into the program: a version's "copy" registers the module known by
// `path` again under the copy's name, with the same exports and resources (ModuleLibrary.h).
// What this exercises of a reload: the scene kept and opened again, the module closed and
// opened under another name, the trees' records. What it cannot: new code, unloading a DLL.
#include "ToyVersionCopy.h"

#include "ModuleLibrary.h"

bool MakeToyVersionCopy(const std::string& path, const std::string& copy, std::string& error) {
    if (CopyNativeModuleRegistration(path, copy)) return true;
    error = "cannot be copied: no module of that path is linked into this program";
    return false;
}

void RemoveToyVersionCopy(const std::string& copy) { UnregisterNativeModule(copy); }

void RemoveLeftoverToyVersionCopies(const std::string&) {}
