// XSprite and ScriptSprite: a drawn object of the scene with its position, motion and flags.
#pragma once

#include <cstdint>

#include "SmartObject.h"
#include "XDownload.h"

class AlpoSprite;
class Filmstrip;
class Host;

// Bits of the flags word.
enum ESpriteFlag : uint32_t {
    kSpriteFlagNoStore = 0x200, // the sprite's own data must not be stored (bit 9)
};

class HOST_API XSprite : public XSound, public virtual XSmartObject {
public:
    XSprite();
    ~XSprite() override;

    virtual XPoint GetDrawPoint() const;
    virtual void SetDrawPoint(const XPoint& point);
    virtual XRect GetDrawRect() const;
    virtual void SetPhysical(bool on);
    virtual bool GetPhysical() const;
    virtual void SetSaveable(bool on);
    virtual bool GetSaveable() const;
    virtual void SetGrabable(bool on);
    virtual bool GetGrabable() const;
    virtual AlpoSprite* GetGrabbing() const; // who holds this sprite; null when nobody does
    virtual void SetMoved(bool on);
    virtual bool GetMoved() const;
    virtual void SetShouldIBeDeleted(bool on);
    virtual bool GetShouldIBeDeleted() const;
    virtual void SetSpeed(double speed);
    virtual double GetSpeed() const;
    virtual void SetAngle(double radians);
    virtual double GetAngle() const;
    virtual void SetVelocity(double vx, double vy);
    virtual void GetVelocity(double& vx, double& vy) const;

    void SetDrawPoint(int x, int y) { SetDrawPoint(XPoint{x, y}); }

    int16_t m_instanceId;   // kept by the scene across save and load
    uint32_t m_flags;       // ESpriteFlag bits
    Host* m_host;           // the area the sprite is in
    Filmstrip* m_filmstrip; // may be null
    XRect m_rect;           // where the sprite is drawn now
    XPoint m_drawPoint;     // top-left corner of the current picture
    uint8_t m_posDirty;     // set by whoever places the sprite outside the host's motion
    bool m_physical;
    bool m_saveable;
    bool m_grabable;
    bool m_moved;
    bool m_deleteMe;
    AlpoSprite* m_grabbedBy;
    double m_speed;
    double m_angle;
    double m_velocityX;
    double m_velocityY;
};

class HOST_API ScriptSprite : public XSprite {
public:
    ScriptSprite();
    ~ScriptSprite() override;
    // The user has picked the sprite up; `script` names the reaction to run.
    virtual void RunClicksGrabbed(const char* script);
    // The user has let go of the sprite.
    virtual void RunClicksDropped(const char* script, const char* target);
};
