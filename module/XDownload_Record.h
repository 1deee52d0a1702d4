// XDownload_Record: the plain download object of load indices 1 to 4. No data, no behaviour
// of its own; its table is XDownload's (the destructor, then DoInitDownload).
#pragma once

#include "XDownload.h"

class XDownload_Record : public XDownload {
public:
    XDownload_Record() = default;
    ~XDownload_Record() override;
};
