// The system's own words for an errno value.
#include "SystemErrorWords.h"

#include <cstring>

std::string SystemErrorText(int code) { return std::strerror(code); }
