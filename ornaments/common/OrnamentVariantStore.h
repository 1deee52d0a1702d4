// A free ornament's variant values outlive a saved scene in the host's instance-data store,
// as a hung ornament's live on in its tree's record.
//
// Entry, per ornament: key "<name> <instance id>" (the id as a signed decimal), 8 bytes,
// little-endian: variant A (int32), variant B (int32).
// Written when the ornament is destroyed while the host closes and saves its scene and the
// ornament is saveable; erased when it is destroyed in any other way (gone for good, or hung,
// when the tree's record is its saved form). Nothing is touched while the shell is missing or
// not ready, while a screen saver runs, or for a sprite whose data must not be stored.
// Read back only when the host re-creates the ornament from a saved scene (InitToy with
// fresh false): a new ornament, and one the tree re-creates, start from the values given them.
#pragma once

#include <cstdint>

class AlpoSprite;

struct OrnamentVariants {
    int32_t variantA;
    int32_t variantB;
};

// Keeps or erases the entry of `ornament`, as its destructor must.
void StoreOrnamentVariantsOnDestroy(const AlpoSprite& ornament, const char* name, const OrnamentVariants& variants);
// Sets both values from the entry of `ornament`; false, with both unchanged, when there is
// none.
bool ReadStoredOrnamentVariants(const AlpoSprite& ornament, const char* name, int32_t& variantA, int32_t& variantB);
