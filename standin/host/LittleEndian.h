// Little-endian field reads for the stand-in's own instance-data file (a toy's resources are
// read with host/formats/). The caller has checked that the bytes are there.
#pragma once

#include <cstdint>

namespace le {

inline uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t U32(const uint8_t* p) { return U16(p) | (U16(p + 2) << 16); }
inline int16_t I16(const uint8_t* p) { return static_cast<int16_t>(U16(p)); }

} // namespace le
