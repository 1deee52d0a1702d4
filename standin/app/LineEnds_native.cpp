#include "LineEnds.h"

// A POSIX stream writes what it is given.
void UseLfLineEnds() {}
