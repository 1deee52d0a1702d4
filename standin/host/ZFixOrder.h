// Stand-in host: drawing order of z-fixed sprites.
//
// g_Oberon's fast list runs front (index 0) to back. A sprite z-fixed to a live partner with
// mode 2 is kept just in front of it, mode 1 just behind it. Sprites fixed to the same partner
// on the same side keep their order among themselves, so that fixing them again every frame
// does not shuffle them. Other modes, and partners not in the list, change nothing.
#pragma once

class AlpoSprite;

void KeepZFixOrder(AlpoSprite* sprite);
