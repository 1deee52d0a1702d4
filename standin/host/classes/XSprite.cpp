// XSprite and ScriptSprite: position, motion and flags of a drawn object.
//
// Motion is kept both ways round: the velocity (pixels per frame) and its speed and angle
// (radians, 0 pointing right, growing clockwise since y grows downwards). Setting one side
// updates the other. The scene's frame step applies the velocity; see Scene.h.
#include "XSprite.h"

#include <cmath>

#include "Filmstrip.h"
#include "TestHooks.h"

XSprite::XSprite()
    : m_instanceId(0),
      m_flags(0),
      m_host(nullptr),
      m_filmstrip(nullptr),
      m_rect{0, 0, 0, 0},
      m_drawPoint{0, 0},
      m_posDirty(0),
      m_physical(true),
      m_saveable(true),
      m_grabable(true),
      m_moved(false),
      m_deleteMe(false),
      m_grabbedBy(nullptr),
      m_speed(0.0),
      m_angle(0.0),
      m_velocityX(0.0),
      m_velocityY(0.0) {}

// The sprite owns the strip the module loader gave it.
XSprite::~XSprite() { delete m_filmstrip; }

XPoint XSprite::GetDrawPoint() const { return m_drawPoint; }

void XSprite::SetDrawPoint(const XPoint& point) {
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    m_drawPoint = point;
    m_rect = XRect{point.x, point.y, point.x + width, point.y + height};
}

XRect XSprite::GetDrawRect() const { return m_rect; }

void XSprite::SetPhysical(bool on) { m_physical = on; }
bool XSprite::GetPhysical() const { return m_physical; }
void XSprite::SetSaveable(bool on) { m_saveable = on; }
bool XSprite::GetSaveable() const { return m_saveable; }
void XSprite::SetGrabable(bool on) { m_grabable = on; }
bool XSprite::GetGrabable() const { return m_grabable; }
AlpoSprite* XSprite::GetGrabbing() const { return m_grabbedBy; }
void XSprite::SetMoved(bool on) { m_moved = on; }
bool XSprite::GetMoved() const { return m_moved; }
void XSprite::SetShouldIBeDeleted(bool on) { m_deleteMe = on; }
bool XSprite::GetShouldIBeDeleted() const { return m_deleteMe; }

void XSprite::SetSpeed(double speed) {
    m_speed = speed;
    m_velocityX = speed * std::cos(m_angle);
    m_velocityY = speed * std::sin(m_angle);
}

double XSprite::GetSpeed() const { return m_speed; }

void XSprite::SetAngle(double radians) {
    m_angle = radians;
    m_velocityX = m_speed * std::cos(radians);
    m_velocityY = m_speed * std::sin(radians);
}

double XSprite::GetAngle() const { return m_angle; }

void XSprite::SetVelocity(double vx, double vy) {
    m_velocityX = vx;
    m_velocityY = vy;
    m_speed = std::hypot(vx, vy);
    if (vx != 0.0 || vy != 0.0) m_angle = std::atan2(vy, vx); // a stop keeps the heading
}

void XSprite::GetVelocity(double& vx, double& vy) const {
    vx = m_velocityX;
    vy = m_velocityY;
}

ScriptSprite::ScriptSprite() = default;
ScriptSprite::~ScriptSprite() = default;

// Being picked up stops whatever motion the sprite had.
void ScriptSprite::RunClicksGrabbed(const char*) {
    LogHostCall(this, "ScriptSprite::RunClicksGrabbed");
    SetVelocity(0.0, 0.0);
}

void ScriptSprite::RunClicksDropped(const char*, const char*) { LogHostCall(this, "ScriptSprite::RunClicksDropped"); }
