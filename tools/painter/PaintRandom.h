// The painter's own random numbers: a 32-bit linear congruential generator with a fixed start,
// so the art comes out byte for byte the same on every run.
#pragma once

#include <cstdint>

class PaintRandom {
public:
    explicit PaintRandom(uint32_t seed) : m_state(seed) {}
    // 0 to 32767.
    int Next() {
        m_state = m_state * 1103515245u + 12345u;
        return int((m_state >> 16) & 0x7FFF);
    }
    // 0 to n - 1.
    int Below(int n) { return Next() % n; }
    // -1024 to 1024.
    int Signed1024() { return Below(2049) - 1024; }

private:
    uint32_t m_state;
};
