// The shared root of the host's objects. The stand-in keeps no lists through the links and
// does no reference counting: they exist so that the layout is the host's.
#include "SmartObject.h"

XDLink::XDLink() : m_next(nullptr), m_prev(nullptr) {}

XSmartObject::XSmartObject() : m_refCount(0) {}
XSmartObject::~XSmartObject() = default;
