/*
 * Puts both standard streams in binary mode, so "\n" goes out unchanged.
 */
#include "LineEnds.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

void UseLfLineEnds() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
