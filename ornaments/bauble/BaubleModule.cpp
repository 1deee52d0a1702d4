// The bauble module's table.
#include "BaubleModule.h"

#include "BaubleSprite.h"
#include "OrnamentModule.h"

const ToyExportTable kBaubleExports = OrnamentModule<Sprite_Bauble_X1>::kExports;
