// The star module's table.
#include "StarModule.h"

#include "OrnamentModule.h"
#include "StarSprite.h"

const ToyExportTable kStarExports = OrnamentModule<Sprite_Star_X1>::kExports;
