// Plain types shared by the host and every toy: points, rectangles, the growable vector,
// the enums a toy passes back and forth, and the load-info record of one toy object.
#pragma once

#include <cstdint>
#include <vector>

#include "HostApi.h"

// A point in scene pixels.
template <class T>
struct XTPoint {
    T x;
    T y;
    bool operator==(const XTPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const XTPoint& o) const { return !(*this == o); }
};

// A rectangle in scene pixels; right and bottom are exclusive. A is the type of its area.
template <class T, class A>
struct XTRect {
    T left;
    T top;
    T right;
    T bottom;
    T Width() const { return right - left; }
    T Height() const { return bottom - top; }
    A Area() const { return static_cast<A>(Width()) * static_cast<A>(Height()); }
    bool Contains(T x, T y) const { return left <= x && x < right && top <= y && y < bottom; }
};

using XPoint = XTPoint<int>;
using XRect = XTRect<int, long>;

// The host's growable vector. Header-only, so a toy and the host agree on its layout.
template <class T>
class pfvector : public std::vector<T> {
public:
    using std::vector<T>::vector;
};

// How an object is being loaded; 2 is what a toy passes to re-create another module's object.
enum ELoadType : int32_t {
    kLoadNone = 0,
    kLoadFromScene = 1,
    kLoadRecreate = 2,
};

// An adjective index: one of the host's small per-sprite integer attributes.
// Index 2 is the toy-kind code (63 tree, 62 and 64 ornaments).
enum EAdj : int32_t {
    kAdjKindCode = 2,
    kAdjCount = 32,
};

// How a sprite is drawn relative to the sprite it is z-fixed to; -1 releases the fix.
enum EZFix : int32_t {
    kZFixNone = -1,
    kZFixBehind = 1,
    kZFixInFront = 2,
};

// The kind of handling sound the host plays for a sprite; 1 is being handled by the user.
enum EFoleySound : int32_t {
    kFoleyNone = 0,
    kFoleyHandled = 1,
    kFoleyDropped = 2,
};

enum EFlavor : int32_t {
    kFlavorPlain = 0,
};

// Handle of a playing sound; toys ignore it.
using DxSHandle = int32_t;

// Where a module's resources come from: the Windows module handle in the cross build, or an
// in-memory resource table natively. Opaque to toys.
struct ModuleResources;

// The libraries the host searches for a toy's resources. Toys may delete it.
class HOST_API XLibraryList {
public:
    explicit XLibraryList(const ModuleResources* module = nullptr, const char* modulePath = "");
    virtual ~XLibraryList();

    const ModuleResources* m_module;
    char m_modulePath[512];
};

// One object that a module offers, as the host lists it.
struct LoadInfo {
    char m_className[32];
    char m_displayName[32];
    uint32_t m_hostValue; // carried unchanged from the load-info resource
    uint16_t m_hostWordA;
    uint16_t m_hostWordB;
    int32_t m_loadIndex;    // which object of its module this is: 0 is the module's first
    char m_modulePath[512]; // the module the object comes from
};
