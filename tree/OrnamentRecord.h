// One hung ornament as the tree remembers it, and the tree's saved header.
//
// The first 288 bytes of a record and the whole 12-byte header are stored as they lie in
// memory, so their layout is pinned here: little-endian 32-bit fields, no padding, the same
// in the 32-bit toy and the 64-bit tests.
#pragma once

#include <cstddef>
#include <cstdint>

class AlpoSprite;

constexpr int kModulePathBytes = 264; // a stored path: at most 263 characters and a NUL
constexpr int kOrnamentRecordStoredSize = 288;
constexpr int kTreeHeaderStoredSize = 12;
constexpr int kMaxSavedOrnaments = 1000; // a header counting more is not read back

struct OrnamentRecord {
    // Stored part.
    int32_t hasVariantB; // non-zero: the ornament was of kind 64 and has a second variant
    int32_t variantA;
    int32_t variantB;  // 0 unless hasVariantB
    int32_t offsetX;   // tree draw point x minus ornament draw point x
    int32_t offsetY;   // tree draw point y minus ornament draw point y
    int32_t loadIndex; // which object of the ornament's module
    char modulePath[kModulePathBytes];
    // In memory only.
    AlpoSprite* sprite; // not owned; tested for liveness before every use
    int16_t instanceId; // the sprite's m_instanceId when `sprite` was set
    uint8_t respawnFailed;
};

struct TreeHeader {
    int32_t version;  // always 1
    int32_t count;    // number of record entries written
    int32_t anchored; // non-zero: the tree was anchored
};

static_assert(offsetof(OrnamentRecord, hasVariantB) == 0, "stored record layout");
static_assert(offsetof(OrnamentRecord, variantA) == 4, "stored record layout");
static_assert(offsetof(OrnamentRecord, variantB) == 8, "stored record layout");
static_assert(offsetof(OrnamentRecord, offsetX) == 12, "stored record layout");
static_assert(offsetof(OrnamentRecord, offsetY) == 16, "stored record layout");
static_assert(offsetof(OrnamentRecord, loadIndex) == 20, "stored record layout");
static_assert(offsetof(OrnamentRecord, modulePath) == 24, "stored record layout");
static_assert(offsetof(OrnamentRecord, sprite) == kOrnamentRecordStoredSize,
              "the stored part of a record is its first 288 bytes");
static_assert(sizeof(TreeHeader) == kTreeHeaderStoredSize, "stored header layout");
static_assert(offsetof(TreeHeader, count) == 4 && offsetof(TreeHeader, anchored) == 8, "stored header layout");
