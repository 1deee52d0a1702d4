/*
 * Keeps a free ornament's two variant values as one 8-byte record in g_DataFile, written or erased
 * on destruction and read back on restore. Both paths build their key with KeyOf, so an entry is
 * found again only under the same name and instance id.
 */
#include "OrnamentVariantStore.h"

#include "AlpoSprite.h"
#include "DataFile.h"
#include "KeyText.h"
#include "ShellGlobals.h"

namespace {
constexpr int32_t kStoreKind = 3;
constexpr int32_t kEntrySize = sizeof(OrnamentVariants);
static_assert(sizeof(OrnamentVariants) == 8, "stored entry layout");

KeyText KeyOf(const AlpoSprite& ornament, const char* name) {
    KeyText key;
    key.Append(name).Append(" ").AppendDecimal(ornament.m_instanceId);
    return key;
}

// A missing g_SSvGlobals counts as no screen saver running, whereas a missing shell refuses
// access.
bool MayTouchStore(const AlpoSprite& ornament) {
    const ShlGlobals* shell = g_ShlGlobals;
    if (!shell || !shell->m_ready || shell->m_readyValue == 0) return false;
    if (g_SSvGlobals && g_SSvGlobals->m_screenSaverOn) return false;
    return (ornament.m_flags & kSpriteFlagNoStore) == 0;
}
} // namespace

void StoreOrnamentVariantsOnDestroy(const AlpoSprite& ornament, const char* name, const OrnamentVariants& variants) {
    if (!MayTouchStore(ornament)) return;
    const KeyText key = KeyOf(ornament, name);
    // Erasing in every other case keeps an old entry from outliving its ornament.
    if (g_ShlGlobals->m_tearingDown && ornament.GetSaveable())
        g_DataFile.SetInstData(key.text, &variants, kEntrySize, kStoreKind);
    else
        g_DataFile.DelInstData(key.text);
}

bool ReadStoredOrnamentVariants(const AlpoSprite& ornament, const char* name, int32_t& variantA, int32_t& variantB) {
    OrnamentVariants read{0, 0};
    if (!g_DataFile.GetInstData(KeyOf(ornament, name).text, &read, kEntrySize, kStoreKind, false)) return false;
    variantA = read.variantA;
    variantB = read.variantB;
    return true;
}
