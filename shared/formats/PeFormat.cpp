// Reading a PE32 file and telling why it cannot be loaded (layout and rules in PeFormat.h).
#include "PeFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ByteIo.h"

namespace pe {

namespace {

// Reads the headers of a PE32 image held in memory and tells what would keep Windows from loading
// it as a 32-bit DLL. ReadHeaders has to succeed first, as it fills the header fields, directories
// and sections that the other methods work from. Faults then checks the section layout and, where
// that is sound, the import, relocation and thread-local storage directories. Exports and
// ImportNames read their tables when asked. Data named by rva is reached through At, which gives a
// pointer only when the file really stores the bytes wanted.
constexpr size_t kDosHeaderBytes = 64;
constexpr size_t kLfanewAt = 60;
constexpr size_t kFileHeaderBytes = 20;
constexpr size_t kSectionBytes = 40;
constexpr size_t kDirectoriesAt = 96; // in the optional header
constexpr uint32_t kPageBytes = 4096;
constexpr uint32_t kMinFileAlignment = 512;
constexpr uint32_t kMaxFileAlignment = 65536;
constexpr uint64_t kMaxImageBytes = 1ull << 31; // a 32-bit process's address space
constexpr size_t kMaxSections = 96;             // the most the Windows loader takes
constexpr size_t kMaxNameLength = 260;
constexpr uint32_t kOrdinalFlag = 0x80000000u;
constexpr uint32_t kRelocationBlockHeader = 8;
constexpr uint32_t kRelocationHighLow = 3; // a 32-bit address
constexpr uint32_t kTlsDirectoryBytes = 24;

// Opens the faults of a file that is the wrong kind of thing; "truncated:" opens those of one that
// ends too soon, and Damaged() those of one whose values contradict each other.
const std::string kNotDll = "not a 32-bit Windows DLL: ";

std::string HexText(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// Taking 1 away flips the lowest set bit and those below it, so 0x1000 & 0xFFF is 0 but 0x1800 &
// 0x17FF is 0x1000. Zero is refused, so an accepted alignment can be divided by.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Works in 64 bits, so that a value just under 4 GiB does not wrap to 0. With alignment 0x1000,
// 0x1234 becomes 0x2000 and 0x2000 stays as it is.
uint64_t AlignUp(uint64_t value, uint32_t alignment) {
    return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

std::string MachineFault(uint16_t machine) {
    return kNotDll + "it is built for machine " + HexText(machine) +
           (machine == kMachineAmd64 ? " (64-bit x86-64)" : "") + ", not i386; build it with i686-w64-mingw32";
}

// CheckDirectories asks only for the four directories it checks, so the default stands for kTls.
const char* DirectoryName(uint32_t index) {
    switch (index) {
    case kImports: return "import";
    case kResources: return "resource";
    case kRelocations: return "relocation";
    default: return "thread-local storage";
    }
}

std::string Damaged(const std::string& what) { return "damaged: " + what; }

} // namespace

// Goes from header to header, testing that each lies inside the file before reading it, and stops
// at the first fault; fields read up to then keep their new values. A PE32 file for another
// machine, or one that is no DLL, still succeeds here: Faults reports those.
bool Image::ReadHeaders(Fault& fault) {
    const std::string size = std::to_string(m_size);
    // Tested before the length, so that a short text file is called no DLL rather than a truncated
    // one.
    if (m_size < 2 || m_file[0] != 'M' || m_file[1] != 'Z') {
        fault = {0, kNotDll + "it does not begin with the \"MZ\" of a Windows program"};
        return false;
    }
    if (m_size < kDosHeaderBytes) {
        fault = {Fault::kWhole,
                 "truncated: the file is " + size + " bytes and ends inside the 64-byte header of a Windows program"};
        return false;
    }
    // Held in 64 bits, so that the sums made from it below cannot wrap, whatever the file says.
    const uint64_t signature = GetU32(m_file + kLfanewAt);
    if (signature >= m_size) {
        fault = {int64_t(kLfanewAt), "truncated: the file is " + size + " bytes and ends before its PE header"};
        return false;
    }
    // The length test comes first and keeps memcmp from reading past the end of the file.
    const bool signed_ = signature + 4 <= m_size && std::memcmp(m_file + signature, "PE\0\0", 4) == 0;
    if (!signed_) {
        fault = {int64_t(signature), kNotDll + "it has no PE header (an old DOS program?)"};
        return false;
    }
    if (signature + 4 + kFileHeaderBytes > m_size) {
        fault = {int64_t(signature), "truncated: the file ends inside its PE header"};
        return false;
    }
    const uint8_t* header = m_file + signature + 4;
    machine = static_cast<uint16_t>(GetU16(header));
    const uint32_t sectionCount = GetU16(header + 2);
    const uint32_t optionalSize = GetU16(header + 16);
    characteristics = static_cast<uint16_t>(GetU16(header + 18));
    // Faults are placed by counting from here: the machine field is 20 bytes before it, the
    // section count 18 and the characteristics 2.
    m_optionalAt = signature + 4 + kFileHeaderBytes;
    // At least 2 bytes are asked for even when the header gives a smaller size, because the magic
    // is read before that size is judged.
    if (m_optionalAt + std::max<size_t>(optionalSize, 2) > m_size) {
        fault = {int64_t(m_optionalAt), "truncated: the file ends inside its PE optional header"};
        return false;
    }
    const uint8_t* optional = m_file + m_optionalAt;
    magic = static_cast<uint16_t>(GetU16(optional));
    if (magic != kMagicPe32) {
        // The machine is named ahead of the magic, so a 64-bit x86-64 DLL gets the message with
        // the build advice; the PE32+ wording is left for a file that claims i386.
        fault = {int64_t(m_optionalAt), machine != kMachineI386 ? MachineFault(machine)
                                        : magic == kMagicPe32Plus
                                            ? kNotDll + "it is a 64-bit PE32+ image"
                                            : kNotDll + "its optional header magic is " + HexText(magic)};
        return false;
    }
    // The last fixed field read below is the 4 bytes at offset 92, so a header of 96 bytes covers
    // them all. The fault points at the size field in the file header.
    if (optionalSize < kDirectoriesAt) {
        fault = {int64_t(signature + 4 + 16),
                 Damaged("its optional header is " + std::to_string(optionalSize) +
                         " bytes, too short for a PE32 one (96 and its data directories)")};
        return false;
    }
    imageBase = GetU32(optional + 28);
    sectionAlignment = GetU32(optional + 32);
    fileAlignment = GetU32(optional + 36);
    imageSize = GetU32(optional + 56);
    headersSize = GetU32(optional + 60);
    directoryCount = GetU32(optional + 92);
    // The loader reads as many directories as the header counts (16 at most), wherever the
    // optional header ends: the ones it counts must lie in it.
    const uint32_t room = (optionalSize - kDirectoriesAt) / 8;
    // An optional header of 224 bytes has room for (224 - 96) / 8 = 16 directories. Only the
    // capped count is used for reading; directoryCount keeps the number as the file gives it.
    const uint32_t counted = std::min(directoryCount, kDirectorySlots);
    if (counted > room) {
        fault = {int64_t(m_optionalAt + 92), Damaged("its optional header counts " + std::to_string(counted) +
                                                     " data directories but has room for " + std::to_string(room))};
        return false;
    }
    for (uint32_t i = 0; i < counted; ++i) {
        const uint8_t* entry = optional + kDirectoriesAt + 8 * i;
        directories[i] = {GetU32(entry), GetU32(entry + 4)};
    }
    // The table follows the optional header by its stated size, not by the number of directories
    // counted, so unused bytes between the two are stepped over.
    m_sectionTableAt = m_optionalAt + optionalSize;
    if (m_sectionTableAt + kSectionBytes * uint64_t(sectionCount) > m_size) {
        fault = {int64_t(m_sectionTableAt), "truncated: the file ends inside its section table"};
        return false;
    }
    sections.clear();
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint8_t* s = m_file + m_sectionTableAt + kSectionBytes * i;
        Section section;
        // A name of exactly 8 characters has no NUL after it, so the length has to be bounded by
        // the field.
        section.name.assign(reinterpret_cast<const char*>(s), strnlen(reinterpret_cast<const char*>(s), 8));
        section.virtualSize = GetU32(s + 8);
        section.virtualAddress = GetU32(s + 12);
        section.rawSize = GetU32(s + 16);
        section.rawOffset = GetU32(s + 20);
        sections.push_back(section);
    }
    return true;
}

// Gathers faults instead of stopping at the first; an empty result means that none of these checks
// failed. It relies on a ReadHeaders that returned true.
std::vector<Fault> Image::Faults() const {
    std::vector<Fault> faults;
    if (machine != kMachineI386) faults.push_back({int64_t(m_optionalAt - kFileHeaderBytes), MachineFault(machine)});
    if (!IsDll()) faults.push_back({int64_t(m_optionalAt - 2), kNotDll + "it is a program, not a DLL"});
    // Counted after the machine and DLL faults, so that those two do not keep the directories from
    // being checked.
    const size_t before = faults.size();
    CheckLayout(faults);
    // The directories are looked up through the sections: only where those are sound.
    if (faults.size() == before) CheckDirectories(faults);
    return faults;
}

// Tests each value before a later step calculates with it: the alignments come before the section
// walk that divides by them, and a bad one ends the checks. A truncated file or a wrong headers'
// size does not end them, so several faults can be reported together.
void Image::CheckLayout(std::vector<Fault>& faults) const {
    const std::string fileSize = std::to_string(m_size);
    // The furthest file byte that a section needs: raw offset 0x400 and raw size 0x200 need 1536
    // bytes. A section with no raw data needs none, whatever its offset says.
    uint64_t stored = 0;
    for (const Section& s : sections)
        if (s.rawSize != 0) stored = std::max<uint64_t>(stored, uint64_t(s.rawOffset) + s.rawSize);
    if (stored > m_size)
        faults.push_back({Fault::kWhole, "truncated: the file is " + fileSize + " bytes, its sections need " +
                                             std::to_string(stored)});
    // SectionAlignment is at offset 32 of the optional header and FileAlignment in the 4 bytes
    // after it, hence the + 4 in the faults below.
    const int64_t alignmentAt = int64_t(m_optionalAt + 32);
    if (!IsPowerOfTwo(sectionAlignment)) {
        faults.push_back({alignmentAt, Damaged("its section alignment (SectionAlignment) is " +
                                               HexText(sectionAlignment) + ", not a power of two")});
        return;
    }
    if (!IsPowerOfTwo(fileAlignment)) {
        faults.push_back({alignmentAt + 4, Damaged("its file alignment (FileAlignment) is " + HexText(fileAlignment) +
                                                   ", not a power of two")});
        return;
    }
    if (sectionAlignment < kPageBytes && fileAlignment != sectionAlignment) {
        faults.push_back({alignmentAt + 4, Damaged("its section alignment " + HexText(sectionAlignment) +
                                                   " is below a page, so its file alignment must be the same, not " +
                                                   HexText(fileAlignment))});
        return;
    }
    // The usual pair 0x1000 and 0x200 passes; 0x1000 with a file alignment of 0x2000 does not,
    // being larger than the section alignment.
    if (sectionAlignment >= kPageBytes &&
        (fileAlignment < kMinFileAlignment || fileAlignment > kMaxFileAlignment || fileAlignment > sectionAlignment)) {
        faults.push_back({alignmentAt + 4, Damaged("its file alignment (FileAlignment) is " + HexText(fileAlignment) +
                                                   "; Windows needs one from 0x200 to 0x10000 and no larger than "
                                                   "the section alignment " +
                                                   HexText(sectionAlignment))});
        return;
    }
    if (sections.size() > kMaxSections) {
        faults.push_back(
            {int64_t(m_optionalAt - kFileHeaderBytes + 2),
             Damaged("it has " + std::to_string(sections.size()) + " sections; Windows loads at most 96")});
        return;
    }
    // The headers' size must reach at least this far, as the section table counts among the
    // headers, and no further than the end of the file.
    const uint64_t tableEnd = m_sectionTableAt + kSectionBytes * sections.size();
    if (headersSize > m_size) {
        faults.push_back(
            {int64_t(m_optionalAt + 60), Damaged("its headers' size (SizeOfHeaders) is " + std::to_string(headersSize) +
                                                 " bytes, more than the " + fileSize + "-byte file")});
    } else if (headersSize < tableEnd) {
        faults.push_back(
            {int64_t(m_optionalAt + 60),
             Damaged("its headers' size (SizeOfHeaders) is " + std::to_string(headersSize) +
                     " bytes, short of its section table, which ends at byte " + std::to_string(tableEnd))});
    }
    // The lowest rva at which the next section may begin. Headers of 0x400 bytes with alignment
    // 0x1000 give 0x1000; a section there of virtual size 0x1234 moves it on to 0x3000. Sections
    // must therefore come in rising order, while gaps between them are accepted.
    uint64_t end = AlignUp(headersSize, sectionAlignment);
    for (size_t i = 0; i < sections.size(); ++i) {
        const Section& s = sections[i];
        const std::string which = "section " + std::to_string(i) + " \"" + s.name + "\"";
        const int64_t at = int64_t(m_sectionTableAt + kSectionBytes * i + 12);
        if (s.virtualAddress % sectionAlignment != 0) {
            faults.push_back({at, Damaged(which + " begins at rva " + HexText(s.virtualAddress) +
                                          ", not a multiple of the section alignment " + HexText(sectionAlignment))});
            return;
        }
        if (s.virtualAddress < end) {
            faults.push_back(
                {at, Damaged(which + " at rva " + HexText(s.virtualAddress) +
                             " overlaps the headers or the section before it, which end at rva " + HexText(end))});
            return;
        }
        // A virtual size of 0 stands for the raw size. The sum is made in 64 bits, so a section
        // reaching past 4 GiB shows as too large for the image instead of wrapping.
        end = s.virtualAddress + AlignUp(s.virtualSize != 0 ? s.virtualSize : s.rawSize, sectionAlignment);
    }
    const int64_t imageSizeAt = int64_t(m_optionalAt + 56);
    // The end is already rounded up to the section alignment, so where the sections end at 0x3000
    // an image size of 0x2234 is too small even if the last byte used lies below it.
    if (imageSize < end)
        faults.push_back({imageSizeAt, Damaged("its image size (SizeOfImage) is " + HexText(imageSize) +
                                               " bytes, short of its sections, which end at rva " + HexText(end))});
    else if (imageSize >= kMaxImageBytes)
        faults.push_back({imageSizeAt, Damaged("its image size (SizeOfImage) is " + HexText(imageSize) +
                                               " bytes, more than a 32-bit process can hold (2 GiB)")});
}

// All four ranges are tested before any directory is read, and the first bad one ends the checks;
// CheckRelocations counts on this when it uses its pointer untested. The export directory is left
// to Exports, which tests its own range.
void Image::CheckDirectories(std::vector<Fault>& faults) const {
    for (uint32_t index : {kImports, kResources, kRelocations, kTls}) {
        const Directory& d = directories[index];
        if (d.Present() && !At(d.rva, d.size)) {
            faults.push_back({Fault::kWhole, Damaged(std::string("its ") + DirectoryName(index) + " directory (rva " +
                                                     HexText(d.rva) + ", " + std::to_string(d.size) +
                                                     " bytes) lies outside what its sections hold in the file")});
            return;
        }
    }
    if (directories[kImports].Present()) CheckImports(faults);
    if (directories[kRelocations].Present()) CheckRelocations(faults);
    if (directories[kTls].Present()) CheckTls(faults);
}

// Walks the 20-byte descriptors, one for each DLL, up to the one that ends the table. The
// directory's size does not bound the walk: At does, by returning null once the section's stored
// bytes run out.
void Image::CheckImports(std::vector<Fault>& faults) const {
    const uint32_t table = directories[kImports].rva;
    // However the descriptors share their lists, no more names are read than the file holds.
    uint64_t thunksLeft = m_size / 4;
    for (uint32_t i = 0;; ++i) {
        const uint8_t* d = At(table + 20 * i, 20);
        if (!d) {
            faults.push_back({Fault::kWhole, Damaged("its import table runs out of its section after " +
                                                     std::to_string(i) + " DLLs, before the entry that ends it")});
            return;
        }
        const uint32_t nameRva = GetU32(d + 12), addresses = GetU32(d + 16);
        // A zero in either field ends the table, not only an entry that is zero throughout;
        // ImportNames stops by the same rule.
        if (nameRva == 0 || addresses == 0) return;
        std::string dll;
        if (!StringAt(nameRva, kMaxNameLength, dll)) {
            faults.push_back({Fault::kWhole, Damaged("import " + std::to_string(i) + " names its DLL at rva " +
                                                     HexText(nameRva) + ", outside what its sections hold")});
            return;
        }
        // The first field leads to the list of names; where it is 0, the address table holds the
        // same entries in the file and is read in its place.
        const uint32_t names = GetU32(d) != 0 ? GetU32(d) : addresses;
        for (uint32_t j = 0;; ++j) {
            const uint8_t* thunk = At(names + 4 * j, 4);
            // Both lists are followed in step, since the loader puts one address in the second for
            // each entry of the first. The budget is shared by all DLLs and is counted down only
            // when both entries are there.
            if (!thunk || !At(addresses + 4 * j, 4) || thunksLeft-- == 0) {
                faults.push_back({Fault::kWhole, Damaged("the list of the functions it imports from " + dll +
                                                         " runs out of its section")});
                return;
            }
            const uint32_t value = GetU32(thunk);
            if (value == 0) break;
            std::string function;
            // With the top bit set the function is imported by number and has no name to check:
            // 0x80000010 is ordinal 16. Otherwise the value is the rva of a 2-byte hint, and the
            // name begins right after it.
            if ((value & kOrdinalFlag) == 0 && (!At(value, 2) || !StringAt(value + 2, kMaxNameLength, function))) {
                faults.push_back({Fault::kWhole,
                                  Damaged("function " + std::to_string(j) + " it imports from " + dll +
                                          " is named at rva " + HexText(value) + ", outside what its sections hold")});
                return;
            }
        }
    }
}

// The directory is a row of blocks, each with a page rva, its own size in bytes (these 8 included)
// and then 2-byte entries; a block of 12 bytes holds two.
void Image::CheckRelocations(std::vector<Fault>& faults) const {
    const Directory& d = directories[kRelocations];
    const uint8_t* blocks = At(d.rva, d.size); // checked: all there
    for (uint32_t at = 0; at < d.size;) {
        const uint32_t left = d.size - at;
        // With fewer than 8 bytes left there is no header to read; the size then counts as 0,
        // which the test below refuses.
        const uint32_t page = left >= kRelocationBlockHeader ? GetU32(blocks + at) : 0;
        const uint32_t size = left >= kRelocationBlockHeader ? GetU32(blocks + at + 4) : 0;
        // The minimum of 8 also makes the loop advance at every turn, and an even size no larger
        // than what is left keeps the last entry inside the directory.
        if (size < kRelocationBlockHeader || size > left || size % 2 != 0) {
            faults.push_back({Fault::kWhole, Damaged("its relocation block at byte " + std::to_string(at) +
                                                     " of the relocation directory is " + std::to_string(size) +
                                                     " bytes, where 8 and 2 for each entry fit in the " +
                                                     std::to_string(left) + " left")});
            return;
        }
        for (uint32_t e = at + kRelocationBlockHeader; e < at + size; e += 2) {
            // The top 4 bits are the type and the low 12 the place in the page: 0x3A10 on page
            // 0x2000 is type 3 at rva 0x2A10, and its 4 bytes end at 0x2A14. Type 0 only fills up
            // a block and is passed over; the other types are tested as 2 bytes wide.
            const uint32_t entry = GetU16(blocks + e), type = entry >> 12;
            const uint64_t target = uint64_t(page) + (entry & 0xFFF);
            if (type != 0 && target + (type == kRelocationHighLow ? 4 : 2) > imageSize) {
                faults.push_back(
                    {Fault::kWhole, Damaged("a relocation at rva " + HexText(target) + " lies outside its image of " +
                                            HexText(imageSize) + " bytes")});
                return;
            }
        }
        at += size;
    }
}

// Checks the template, the index and the callback list in turn and stops at the first that is out
// of place.
void Image::CheckTls(std::vector<Fault>& faults) const {
    const Directory& d = directories[kTls];
    const uint8_t* tls = d.size >= kTlsDirectoryBytes ? At(d.rva, kTlsDirectoryBytes) : nullptr;
    auto outside = [&](const std::string& what, uint32_t address) {
        faults.push_back({Fault::kWhole, Damaged("its thread-local storage " + what + " (address " + HexText(address) +
                                                 ") lies outside its image")});
    };
    if (!tls) {
        faults.push_back({Fault::kWhole, Damaged("its thread-local storage directory is " + std::to_string(d.size) +
                                                 " bytes, not 24")});
        return;
    }
    // The directory holds addresses, the image base included.
    auto rva = [&](uint32_t address) { return uint64_t(address) - imageBase; };
    // The address is compared with the base first, because the subtraction in rva() would wrap to
    // a huge number for one below it. With base 0x10000000, address 0x10003000 is rva 0x3000.
    auto inImage = [&](uint32_t address, uint64_t size) {
        return address >= imageBase && rva(address) + size <= imageSize;
    };
    const uint32_t start = GetU32(tls), end = GetU32(tls + 4), index = GetU32(tls + 8), callbacks = GetU32(tls + 12);
    // The template is the initial data copied for each thread, so its bytes must be stored in the
    // file. Testing the order of the two addresses first keeps end - start from wrapping.
    if (end < start || !inImage(start, 0) || !At(uint32_t(rva(start)), end - start)) return outside("template", start);
    // Only a place in the image is asked for, not bytes in the file, so an index in zero-filled
    // data passes.
    if (!inImage(index, 4)) return outside("index", index);
    if (callbacks == 0) return;
    for (uint32_t i = 0;; ++i) {
        // The size asked for reaches to the end of entry i, so the list must find its closing 0
        // before the image, or the section's stored bytes, run out.
        const uint8_t* entry = inImage(callbacks, 4ull * (i + 1)) ? At(uint32_t(rva(callbacks) + 4 * i), 4) : nullptr;
        if (!entry) return outside("callback list", callbacks);
        const uint32_t callback = GetU32(entry);
        if (callback == 0) return;
        if (!inImage(callback, 1)) return outside("callback " + std::to_string(i), callback);
    }
}

// Lists the exports that have a name, with their ordinals; functions exported by number alone do
// not appear. An absent directory fails in the same way as one outside the sections. After a later
// failure, exports still holds the names read before it.
bool Image::Exports(std::vector<Export>& exports, std::string& moduleName, Fault& fault) const {
    exports.clear();
    moduleName.clear();
    const Directory& directory = directories[kExports];
    const uint8_t* d = directory.Present() ? At(directory.rva, 40) : nullptr;
    if (!d) {
        fault = {Fault::kWhole, Damaged("its export directory (rva " + HexText(directory.rva) +
                                        ") lies outside what its sections hold in the file")};
        return false;
    }
    StringAt(GetU32(d + 12), kMaxNameLength, moduleName); // a name that is not there stays ""
    const uint32_t base = GetU32(d + 16), functions = GetU32(d + 20), names = GetU32(d + 24);
    const std::string counts = std::to_string(functions) + " functions and " + std::to_string(names) + " names";
    // Besides refusing absurd counts, this keeps the products 4 * names and 4 * functions below
    // within the file's size and bounds the loop over the names.
    if (functions > m_size / 4 || names > m_size / 4) {
        fault = {Fault::kWhole, Damaged("its export table counts " + counts + ", more than the file could hold")};
        return false;
    }
    const uint8_t* nameTable = At(GetU32(d + 32), 4 * names);
    const uint8_t* ordinals = At(GetU32(d + 36), 2 * names);
    // A table with no entries may lie anywhere, as its rva is not looked at when its count is 0.
    if ((functions > 0 && !At(GetU32(d + 28), 4 * functions)) || (names > 0 && (!nameTable || !ordinals))) {
        fault = {Fault::kWhole, Damaged("its export tables (" + counts + ") run out of their section")};
        return false;
    }
    for (uint32_t i = 0; i < names; ++i) {
        Export e;
        // Name i belongs with entry i of the ordinal table, which holds an index into the function
        // table and not yet the ordinal itself: with base 5, index 2 is ordinal 7.
        const uint32_t nameRva = GetU32(nameTable + 4 * i), index = GetU16(ordinals + 2 * i);
        if (!StringAt(nameRva, kMaxNameLength, e.name)) {
            fault = {Fault::kWhole, Damaged("export name " + std::to_string(i) + " (rva " + HexText(nameRva) +
                                            ") lies outside what its sections hold")};
            return false;
        }
        if (index >= functions) {
            fault = {Fault::kWhole, Damaged("export \"" + e.name + "\" names function " + std::to_string(index) +
                                            " of the " + std::to_string(functions) + " its table holds")};
            return false;
        }
        e.ordinal = base + index;
        exports.push_back(std::move(e));
    }
    return true;
}

// The same walk as in CheckImports but without faults: a name that cannot be read is left out, and
// a table that runs out of its section ends the list.
std::vector<std::string> Image::ImportNames() const {
    std::vector<std::string> names;
    if (!directories[kImports].Present()) return names;
    for (uint32_t i = 0;; ++i) {
        const uint8_t* d = At(directories[kImports].rva + 20 * i, 20);
        if (!d || GetU32(d + 12) == 0 || GetU32(d + 16) == 0) return names;
        std::string name;
        if (StringAt(GetU32(d + 12), kMaxNameLength, name) && !name.empty()) names.push_back(name);
    }
}

// clang-format off
const uint8_t* Image::At(uint32_t rva, uint32_t size) const {
    // The whole range must lie in a single section; one that runs on into the next is not found,
    // and neither is an rva in the headers, which belong to no section.
    for (const Section& s : sections) {
        if (rva < s.virtualAddress) continue;
        const uint64_t into = uint64_t(rva) - s.virtualAddress;
        // What the file really has of the section: with raw offset 512 and raw size 1024, a file
        // of 1000 bytes stores 488. Memory beyond the raw data, which the loader fills with zeros,
        // has no bytes here and so gives null.
        const uint64_t stored = uint64_t(s.rawOffset) + s.rawSize <= m_size ? s.rawSize
                                : s.rawOffset < m_size                       ? m_size - s.rawOffset
                                                                             : 0;
        if (into + size <= stored) return m_file + s.rawOffset + into;
    }
    return nullptr;
}
// clang-format on

int64_t Image::FileOffset(uint32_t rva) const {
    // Asks for one byte, so the offset says nothing about whether the bytes after it are stored as
    // well.
    const uint8_t* at = At(rva, 1);
    return at ? int64_t(at - m_file) : -1;
}

// Reads through At byte by byte, so a text without its NUL stops at the end of the section's data.
// Up to maxLength characters and then the NUL are accepted. On failure, out keeps the characters
// read so far.
bool Image::StringAt(uint32_t rva, size_t maxLength, std::string& out) const {
    out.clear();
    for (size_t i = 0; i <= maxLength; ++i) {
        const uint8_t* c = At(rva + uint32_t(i), 1);
        if (!c) return false;
        if (*c == 0) return true;
        out += static_cast<char>(*c);
    }
    return false;
}

} // namespace pe
