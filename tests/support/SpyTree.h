// A tree that notes, in the host call log, the host operations it calls on itself, so that
// tests see their order among the base calls: "SetAdjValue(i,v)", "SetPhysical(b)",
// "SetGrabable(b)", "SetVelocity(x,y)".
#pragma once

#include <string>

#include "Sprite_Yulewood_X1.h"
#include "TestHooks.h"

class SpyTree : public Sprite_Yulewood_X1 {
public:
    void SetAdjValue(EAdj index, int32_t value) override {
        Note("SetAdjValue(" + std::to_string(index) + "," + std::to_string(value) + ")");
        Sprite_Yulewood_X1::SetAdjValue(index, value);
    }
    void SetPhysical(bool on) override {
        Note(std::string("SetPhysical(") + (on ? "1" : "0") + ")");
        Sprite_Yulewood_X1::SetPhysical(on);
    }
    void SetGrabable(bool on) override {
        Note(std::string("SetGrabable(") + (on ? "1" : "0") + ")");
        Sprite_Yulewood_X1::SetGrabable(on);
    }
    void SetVelocity(double vx, double vy) override {
        Note("SetVelocity(" + std::to_string(static_cast<int>(vx)) + "," + std::to_string(static_cast<int>(vy)) + ")");
        Sprite_Yulewood_X1::SetVelocity(vx, vy);
    }

private:
    void Note(const std::string& what) { LogHostCall(this, what.c_str()); }
};
