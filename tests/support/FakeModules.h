// Toy modules of the tests' own, linked into the test program and made known to the stand-in's
// module library under a path (RegisterNativeModule), so that DLLNew finds them like a DLL.
#pragma once

#include <string>

#include "XDownload.h"

// What the module's GetSprite makes.
enum class FakeObject {
    kNothing,        // null
    kDownloadOnly,   // an XDownload that is no sprite
    kPlainSprite,    // a sprite that is no toy
    kPlainToy,       // a toy that is not built on OrnamentToy
    kOrnamentKind63, // an ornament toy that reports the tree's kind code
    kOrnamentKind62, // a proper ornament toy of kind 62
    kRecordingStar,  // a RecordingOrnament of kind 64
};

// Registers a module at `path` that makes `what`; every GetSprite call is counted.
void RegisterFakeModule(const std::string& path, FakeObject what);
int FakeModuleSpriteCalls(const std::string& path);
// Destructors of kDownloadOnly objects run so far.
int FakeDownloadsDestroyed();
