// An ornament toy of the tests that writes down, in order, the calls the tree makes on it
// through its virtual operations. Calls the host makes itself are not told apart from the
// tree's: a test clears the log right before the operation it looks at.
#pragma once

#include <string>
#include <vector>

#include "TestOrnament.h"

class RecordingOrnament : public TestOrnament {
public:
    explicit RecordingOrnament(int32_t kind = kKindStar) : TestOrnament(kind, 12, 12) {}

    void SetSaveable(bool on) override {
        Log("SetSaveable", on);
        TestOrnament::SetSaveable(on);
    }
    void SetPhysical(bool on) override {
        Log("SetPhysical", on);
        TestOrnament::SetPhysical(on);
    }
    void SetAdjValue(EAdj index, int32_t value) override {
        Log("SetAdjValue(" + std::to_string(index) + "," + std::to_string(value) + ")");
        TestOrnament::SetAdjValue(index, value);
    }
    void SetDrawPoint(const XPoint& p) override {
        // What the non-virtual steps around it have done by now.
        Log("SetDrawPoint(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")" +
            (m_host != nullptr ? " in area" : " nowhere") + (m_zFixSprite != nullptr ? " fixed" : " unfixed"));
        TestOrnament::SetDrawPoint(p);
    }
    void SetSpeed(double speed) override {
        Log("SetSpeed(" + std::to_string(int(speed)) + ")");
        TestOrnament::SetSpeed(speed);
    }
    void SetAngle(double a) override {
        Log("SetAngle(" + std::to_string(a) + ")");
        TestOrnament::SetAngle(a);
    }
    void SetMoved(bool on) override {
        Log("SetMoved", on);
        TestOrnament::SetMoved(on);
    }
    void SetVariantA(int32_t v) override {
        Log("SetVariantA(" + std::to_string(v) + ")");
        TestOrnament::SetVariantA(v);
    }
    void SetVariantB(int32_t v) override {
        Log("SetVariantB(" + std::to_string(v) + ")");
        TestOrnament::SetVariantB(v);
    }
    void InitToy(bool fresh, Host* host) override {
        Log(std::string("InitToy(") + (fresh ? "true" : "false") + (host ? ",area)" : ",null)"));
        TestOrnament::InitToy(fresh, host);
    }

    std::vector<std::string> m_calls;

private:
    void Log(const std::string& call) { m_calls.push_back(call); }
    void Log(const char* name, bool on) { Log(std::string(name) + "(" + (on ? "1" : "0") + ")"); }
};
