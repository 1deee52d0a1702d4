// The native build has no audio output: clips are logged (ToyClips.h) and never heard.
#include "ToyClips.h"

bool StartClipOutput(const ClipSamples&, int, int) { return false; }
