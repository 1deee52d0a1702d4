// Why a file cannot be a toy module (see ModuleFileProbe.h).
#include "ModuleFileProbe.h"

#include "FileRead.h"
#include "formats/PeFormat.h"

ModuleFileFacts ProbeModuleBytes(const std::vector<uint8_t>& bytes) {
    ModuleFileFacts facts;
    pe::Image image(bytes.data(), bytes.size());
    pe::Fault fault;
    if (!image.ReadHeaders(fault)) {
        facts.problem = fault.text;
        return facts;
    }
    facts.imageSize = image.imageSize;
    std::vector<pe::Fault> faults = image.Faults();
    // The toy's entry points are looked up by name next: the export tables must hold.
    std::vector<pe::Export> exports;
    std::string name;
    if (faults.empty() && image.directories[pe::kExports].Present() && !image.Exports(exports, name, fault))
        faults.push_back(fault);
    if (!faults.empty()) {
        facts.problem = faults.front().text;
        return facts;
    }
    facts.imports = image.ImportNames();
    return facts;
}

ModuleFileFacts ProbeModuleFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    ModuleFileFacts facts;
    facts.problem = ReadRegularFile(path, kMaxModuleFileBytes, bytes);
    return facts.problem.empty() ? ProbeModuleBytes(bytes) : facts;
}
