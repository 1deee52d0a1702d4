/*
 * Makes fake toy modules available by path, each producing one chosen kind of object. Registration
 * stores the kind under the path and hands the module library the same export table for every
 * fake. FakeSprite therefore tells the modules apart by the path in the LoadInfo it receives,
 * looks up the entry, counts the call and builds the object. The table and the destructor count
 * last for the whole process, so a test compares counts or registers its path again.
 */
#include "FakeModules.h"

#include <map>
#include <new>

#include "ModuleLibrary.h"
#include "RecordingOrnament.h"
#include "TestOrnament.h"
#include "ToyExports.h"

namespace {

struct FakeModule {
    FakeObject what;
    int spriteCalls;
};

std::map<std::string, FakeModule>& Modules() {
    static std::map<std::string, FakeModule> modules;
    return modules;
}

int g_downloadsDestroyed = 0;

class FakeDownload : public XDownload {
public:
    ~FakeDownload() override { ++g_downloadsDestroyed; }
};

class FakePlainSprite : public AlpoSprite {
public:
    FakePlainSprite() { m_rect = XRect{0, 0, 10, 10}; }
};

class FakePlainToy : public ToySprite {
public:
    FakePlainToy() {
        m_rect = XRect{0, 0, 10, 10};
        SetAdjValue(kAdjKindCode, kKindBauble);
    }
};

template <class T, class... Args>
XDownload* Make(Args... args) {
    // A null from VornNew is passed on as a null object, so no constructor runs without storage.
    void* storage = VornNew(sizeof(T));
    return storage ? new (storage) T(args...) : nullptr;
}

XDownload* MakeObject(FakeObject what) {
    switch (what) {
    case FakeObject::kNothing: return nullptr;
    case FakeObject::kDownloadOnly: return Make<FakeDownload>();
    case FakeObject::kPlainSprite: return Make<FakePlainSprite>();
    case FakeObject::kPlainToy: return Make<FakePlainToy>();
    case FakeObject::kOrnamentKind63: return Make<TestOrnament>(kKindTree, 10, 10);
    case FakeObject::kOrnamentKind62: return Make<TestOrnament>(kKindBauble, 10, 10);
    case FakeObject::kRecordingStar: return Make<RecordingOrnament>(kKindStar);
    }
    return nullptr;
}

uint32_t FakeVersion() { return kToyDllVersion; }

bool FakeLoadInfo(pfvector<LoadInfo>&, ELoadType, const char*, XLibraryList* libraries) {
    // The list is deleted here even though the load then reports failure, so the caller must not
    // use it afterwards.
    delete libraries;
    return false;
}

Filmstrip* FakeFilmstrip(LoadInfo&, XLibraryList*) { return nullptr; }

XDownload* FakeSprite(LoadInfo& info, XLibraryList* libraries) {
    auto found = Modules().find(info.m_modulePath);
    if (found == Modules().end()) return nullptr;
    // Counted before the object is made, so a kNothing module still shows its calls.
    ++found->second.spriteCalls;
    XDownload* object = MakeObject(found->second.what);
    if (object != nullptr) object->DoInitDownload(info, libraries);
    return object;
}

const ToyExportTable kFakeExports = {&FakeVersion, &FakeLoadInfo, &FakeFilmstrip, &FakeSprite};

} // namespace

void RegisterFakeModule(const std::string& path, FakeObject what) {
    // Registering a path again replaces its kind and sets its call count back to 0.
    Modules()[path] = FakeModule{what, 0};
    RegisterNativeModule(path, kFakeExports, nullptr);
}

int FakeModuleSpriteCalls(const std::string& path) {
    auto found = Modules().find(path);
    return found == Modules().end() ? 0 : found->second.spriteCalls;
}

int FakeDownloadsDestroyed() { return g_downloadsDestroyed; }
