// The resources of a PE file: the three-level tree (type, name, language) flattened into a list.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Report.h"
#include "formats/ByteIo.h"
#include "formats/PeFormat.h"

namespace toyinspect {

using Bytes = ::Bytes;

struct ResourceId {
    bool named = false;
    uint32_t id = 0;
    std::string name;

    bool Is(uint32_t number) const { return !named && id == number; }
    bool Is(const char* text) const { return named && name == text; }
    std::string Text() const; // the name, or the number ("1003")
};

struct Resource {
    ResourceId type;
    ResourceId name;
    uint32_t language = 0;
    uint32_t codePage = 0;
    Bytes data;
    std::string Label() const; // "FLH YULEWOOD_X1", "RCDATA 1003", "string table block 63"
};

// Reads every resource; faults in the tree are reported and the readable rest is returned.
std::vector<Resource> ReadResources(const pe::Image& image, Report& report);

// The resource of that type and name (any language), or null.
const Resource* FindResource(const std::vector<Resource>& all, const ResourceId& type, const std::string& name);
const Resource* FindNamed(const std::vector<Resource>& all, const char* type, const std::string& name);

std::string TypeText(const ResourceId& type);

// The resources of named types by type and name (the first of several languages), for checks
// that look one up per line or per object: a crafted toy may have thousands of both.
class NamedResources {
public:
    explicit NamedResources(const std::vector<Resource>& all);
    const Resource* Find(const std::string& type, const std::string& name) const;

private:
    std::map<std::pair<std::string, std::string>, const Resource*> m_byName;
};

} // namespace toyinspect
