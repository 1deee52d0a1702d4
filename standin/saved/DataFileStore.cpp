// The instance-data store on disk. Layout and guarantees: see DataFileStore.h.
#include "DataFileStore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "DataFile.h"
#include "DataFileEntries.h"
#include "FileRead.h"
#include "FileReplace.h"
#include "QuotedInput.h"
#include "formats/ByteIo.h"
#include "ZipCrc32.h"

namespace {

// Turns a store's keyed entries into one checksummed block of bytes and back, and lists, reads and
// describes its keys. Saving checks the size limits, encodes in memory and passes the bytes to
// ReplaceFileContents. Loading reads the file whole and decodes it into a separate set of entries,
// which replaces the store's own only after the checksum has matched. The encoder and Decode must
// agree on the order and width of every field, so a change to one needs the same change in the
// other.
constexpr char kMagic[4] = {'Y', 'W', 'D', 'F'};
// Decode refuses every other number, and its error message spells out version 1 in words, so both
// change together.
constexpr uint32_t kFormatVersion = 1;
// Far more than any scene keeps (a tree's thousand records take 300 KB), and little enough to
// read a file whole without asking the machine too much.
constexpr uintmax_t kMaxDataFileBytes = 256u * 1024u * 1024u;

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// Bytes shown in an error: printable ones as they are, others as \xNN, in quotes.
std::string Quoted(const uint8_t* bytes, std::size_t size) {
    std::string text = "\"";
    for (std::size_t i = 0; i < size; ++i) {
        // Quotes and backslashes are escaped too, so the shown text can be read in one way only:
        // the letter A and a line feed appear as "A\x0A".
        if (bytes[i] >= 0x20 && bytes[i] < 0x7F && bytes[i] != '"' && bytes[i] != '\\') {
            text += static_cast<char>(bytes[i]);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", bytes[i]);
            text += escaped;
        }
    }
    return text + "\"";
}

// Reads the file's fields in order and says where and how it is damaged.
class Reader {
public:
    // Keeps references, not copies: the bytes and the name must outlive the reader.
    Reader(const std::vector<uint8_t>& bytes, const std::string& name) : m_bytes(bytes), m_name(name) {}

    std::size_t Offset() const { return m_offset; }
    // Relies on the offset never passing the end; the unsigned subtraction would otherwise wrap to
    // a huge number.
    std::size_t Left() const { return m_bytes.size() - m_offset; }
    const uint8_t* Here() const { return m_bytes.data() + m_offset; }

    // Compares with what is left instead of adding to the offset, so a large size cannot overflow
    // the sum. It moves nothing; reading and skipping come after it.
    bool Need(std::size_t size, const char* what) {
        if (Left() >= size) return true;
        return Fail(std::to_string(size) + " bytes (" + what + ")",
                    Left() == 0 ? std::string("end of file")
                                : std::to_string(Left()) + " bytes before the end of file");
    }

    // On failure both the value and the offset stay as they were, so the error names the start of
    // the field.
    bool U16(uint32_t& value, const char* what) {
        if (!Need(2, what)) return false;
        value = GetU16(Here());
        m_offset += 2;
        return true;
    }

    bool U32(uint32_t& value, const char* what) {
        if (!Need(4, what)) return false;
        value = GetU32(Here());
        m_offset += 4;
        return true;
    }

    // Does not check the size; call Need for the same bytes first.
    void Skip(std::size_t size) { m_offset += size; }

    // Reports a fault at the current offset.
    bool Fail(const std::string& expected, const std::string& found) { return FailAt(m_offset, expected, found); }
    // Always returns false, so a caller can record the fault and leave in one return statement.
    bool FailAt(std::size_t offset, const std::string& expected, const std::string& found) {
        m_error = m_name + ": offset " + std::to_string(offset) + ": expected " + expected + ", found " + found;
        return false;
    }
    const std::string& Error() const { return m_error; }

private:
    const std::vector<uint8_t>& m_bytes;
    const std::string& m_name;
    std::size_t m_offset = 0;
    std::string m_error;
};

// The fields run: magic, version, count, then for each entry key length, key, kind, data size and
// data, and last the checksum. On failure `out` may hold the entries read so far.
bool Decode(const std::vector<uint8_t>& bytes, Reader& in, DataFileEntries& out) {
    if (!in.Need(4, "magic \"YWDF\"")) return false;
    if (!std::equal(kMagic, kMagic + 4, in.Here())) return in.Fail("magic \"YWDF\"", Quoted(in.Here(), 4));
    in.Skip(4);

    uint32_t version = 0, count = 0;
    // Taken before the read, which moves past the field, so that the error points at the version
    // itself. The other saved offsets below serve the same end.
    const std::size_t versionAt = in.Offset();
    if (!in.U32(version, "format version")) return false;
    if (version != kFormatVersion) return in.FailAt(versionAt, "format version 1", std::to_string(version));
    if (!in.U32(count, "number of entries")) return false;

    // The count only limits the loop and reserves no memory, so a huge number in a damaged file
    // costs nothing before the bytes run out or a field is refused.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t keyLength = 0;
        const std::size_t keyAt = in.Offset();
        if (!in.U16(keyLength, "key length")) return false;
        if (keyLength < 1 || keyLength > static_cast<uint32_t>(kMaxDataFileKey))
            return in.FailAt(keyAt, "key length 1 to " + std::to_string(kMaxDataFileKey), std::to_string(keyLength));
        const std::size_t textAt = in.Offset();
        if (!in.Need(keyLength, "key text")) return false;
        std::string key(reinterpret_cast<const char*>(in.Here()), keyLength);
        in.Skip(keyLength);
        // A saved file lists its keys in order, so each one goes after the last; a key out of
        // order is looked up in full, for a duplicate.
        const bool inOrder = out.byKey.empty() || out.byKey.rbegin()->first < key;
        // The reader already stands after the key, so the message steps back by its length to show
        // it.
        if (!inOrder && out.byKey.count(key))
            return in.FailAt(textAt, "a key not seen before", Quoted(in.Here() - keyLength, keyLength) + " again");

        uint32_t kind = 0, size = 0;
        if (!in.U32(kind, "entry kind")) return false;
        const std::size_t sizeAt = in.Offset();
        if (!in.U32(size, "data size")) return false;
        // Tested before the bytes are asked for, so an oversized entry is reported as such and not
        // as a file that ends early.
        if (size > kMaxDataFileEntry)
            return in.FailAt(sizeAt, "data size at most " + std::to_string(kMaxDataFileEntry), std::to_string(size));
        if (!in.Need(size, "entry data")) return false;
        // With keys in order the hint is the end of the map, which spares a search for each entry.
        // The key is still whole when lower_bound reads it, since std::move is only a cast and the
        // move happens inside the call.
        out.byKey.emplace_hint(
            inOrder ? out.byKey.end() : out.byKey.lower_bound(key), std::move(key),
            DataFileEntry{static_cast<int32_t>(kind), std::vector<uint8_t>(in.Here(), in.Here() + size), true});
        in.Skip(size);
    }

    const std::size_t sumAt = in.Offset();
    uint32_t stored = 0;
    if (!in.U32(stored, "checksum")) return false;
    // Extra bytes are reported before the sums are compared, so a file with something appended
    // gets the more exact message.
    if (in.Left() != 0) return in.Fail("end of file", std::to_string(in.Left()) + " more bytes");
    // Covers everything before the checksum field, the magic and version included.
    const uint32_t actual = ZipCrc32(bytes.data(), sumAt);
    if (stored != actual) return in.FailAt(sumAt, "checksum " + Hex(actual) + " of the bytes before it", Hex(stored));
    return true;
}

} // namespace

// Checks no limits itself; SaveDataFile asks DataFileProblem first, since a key length has only 16
// bits here.
std::vector<uint8_t> EncodeDataFile(const CDataFile& store) {
    // The fixed part is magic, version, count and checksum. One entry with a 5-byte key and 10
    // bytes of data makes 16 + 2 + 5 + 4 + 4 + 10 = 41 bytes.
    std::size_t size = 4 + 4 + 4 + 4;
    for (const auto& [key, entry] : store.m_entries->byKey) size += 2 + key.size() + 4 + 4 + entry.data.size();
    std::vector<uint8_t> out;
    out.reserve(size);
    for (char c : kMagic) out.push_back(static_cast<uint8_t>(c));
    PutU32(out, kFormatVersion);
    PutU32(out, static_cast<uint32_t>(store.m_entries->byKey.size()));
    for (const auto& [key, entry] : store.m_entries->byKey) {
        PutU16(out, static_cast<uint32_t>(key.size()));
        out.insert(out.end(), key.begin(), key.end());
        // A negative kind travels as its bit pattern: -1 is written as 0xFFFFFFFF, and Decode
        // casts it back.
        PutU32(out, static_cast<uint32_t>(entry.kind));
        PutU32(out, static_cast<uint32_t>(entry.data.size()));
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    PutU32(out, ZipCrc32(out.data(), out.size()));
    return out;
}

// On success the old entries are replaced, not merged with the new ones; on failure they stay as
// they were.
bool DecodeDataFile(CDataFile& store, const std::vector<uint8_t>& bytes, const std::string& name, std::string& error) {
    Reader in(bytes, name);
    DataFileEntries decoded;
    if (!Decode(bytes, in, decoded)) {
        error = in.Error();
        return false;
    }
    store.m_entries->byKey = std::move(decoded.byKey);
    return true;
}

// Names the first entry, in key order, that exceeds the limits Decode applies, or returns "" if
// there is none. At most 80 bytes of the key are quoted, to keep the message short.
std::string DataFileProblem(const CDataFile& store) {
    for (const auto& [key, entry] : store.m_entries->byKey) {
        if (key.size() > static_cast<std::size_t>(kMaxDataFileKey) || entry.data.size() > kMaxDataFileEntry)
            return "entry " +
                   Quoted(reinterpret_cast<const uint8_t*>(key.data()), std::min<std::size_t>(key.size(), 80)) +
                   " is too large to be stored";
    }
    return "";
}

// An oversized entry ends the save before the file at `path` is touched.
bool SaveDataFile(const CDataFile& store, const std::string& path, std::string& error) {
    error = DataFileProblem(store);
    if (!error.empty()) {
        error = path + ": " + error;
        return false;
    }
    error = ReplaceFileContents(path, EncodeDataFile(store));
    return error.empty();
}

// A read error or a damaged file leaves the store unchanged. The path doubles as the name that
// starts each decoding error.
bool LoadDataFile(CDataFile& store, const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    error = ReadWholeFile(path, "a data file", kMaxDataFileBytes, bytes);
    if (!error.empty()) return false;
    return DecodeDataFile(store, bytes, path, error);
}

void ClearDataFile(CDataFile& store) { store.m_entries->byKey.clear(); }

std::vector<std::string> DataFileKeys(const CDataFile& store) {
    std::vector<std::string> keys;
    for (const auto& entry : store.m_entries->byKey) keys.push_back(entry.first);
    return keys;
}

// Copies the data out and leaves the unread mark alone, so looking at an entry here does not
// change what UnreadDataFileKeys lists. For an unknown key neither output is written; `kind` may
// be null.
bool ReadDataFileEntry(const CDataFile& store, const std::string& key, std::vector<uint8_t>& data, int32_t* kind) {
    const auto found = store.m_entries->byKey.find(key);
    if (found == store.m_entries->byKey.end()) return false;
    data = found->second.data;
    if (kind) *kind = found->second.kind;
    return true;
}

// Decode marks each entry it loads as unread, so right after a load this lists every key.
std::vector<std::string> UnreadDataFileKeys(const CDataFile& store) {
    std::vector<std::string> keys;
    for (const auto& [key, entry] : store.m_entries->byKey)
        if (entry.unread) keys.push_back(key);
    return keys;
}

namespace {

// "Yulewood 1 Ornament " and 3 for "Yulewood 1 Ornament 3"; a key without a number at its end
// (or with a leading zero, which would not read back the same) has none.
bool SplitTrailingNumber(const std::string& key, std::string& stem, long& number) {
    std::size_t digits = key.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
    const std::size_t count = key.size() - digits;
    // Nine digits at most keep the number within a 32-bit long. "Toy 0" splits into "Toy " and 0,
    // but "Toy 05" stays whole.
    if (count == 0 || count > 9 || (count > 1 && key[digits] == '0')) return false;
    stem = key.substr(0, digits);
    number = std::strtol(key.c_str() + digits, nullptr, 10);
    return true;
}

// Plain printable ASCII of moderate length is shown bare; everything else goes through
// QuotedInput.
std::string Shown(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) return QuotedInput(text);
    return text.size() > kMostQuoted ? QuotedInput(text) : text;
}

} // namespace

// Shortens a key list for a message by joining consecutive numbers. The keys Toy 1, Toy 2, Name,
// Toy 3 and Toy 7 form the runs "Toy 1 to 3", "Toy 7" and "Name"; with `mostRuns` 2 the text is
// "Toy 1 to 3, Toy 7 and 1 more".
std::string DescribeKeyRuns(const std::vector<std::string>& keys, std::size_t mostRuns) {
    // The stems in the order they first come, each with its numbers.
    std::vector<std::pair<std::string, std::vector<long>>> stems;
    std::vector<std::string> plain;
    std::vector<std::pair<bool, std::size_t>> order; // (numbered, index), as the keys come
    for (const std::string& key : keys) {
        std::string stem;
        long number = 0;
        if (!SplitTrailingNumber(key, stem, number)) {
            order.emplace_back(false, plain.size());
            plain.push_back(key);
            continue;
        }
        auto known = std::find_if(stems.begin(), stems.end(), [&](const auto& s) { return s.first == stem; });
        if (known == stems.end()) {
            order.emplace_back(true, stems.size());
            stems.emplace_back(stem, std::vector<long>{});
            // Adding a stem may move the vector's storage, so the iterator is taken afresh.
            known = stems.end() - 1;
        }
        known->second.push_back(number);
    }
    std::vector<std::string> runs;
    for (const auto& [numbered, index] : order) {
        if (!numbered) {
            runs.push_back(Shown(plain[index]));
            continue;
        }
        std::vector<long> numbers = stems[index].second;
        // The keys may come in text order, where 10 stands before 2; runs can only be found in
        // number order.
        std::sort(numbers.begin(), numbers.end());
        for (std::size_t i = 0; i < numbers.size();) {
            // A repeated number ends a run: 3, 3, 4 gives "3" and then "3 to 4".
            std::size_t last = i;
            while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) ++last;
            const std::string from = Shown(stems[index].first + std::to_string(numbers[i]));
            runs.push_back(last == i ? from : from + " to " + std::to_string(numbers[last]));
            i = last + 1;
        }
    }
    std::string text;
    for (std::size_t i = 0; i < runs.size() && i < mostRuns; ++i) text += (i ? ", " : "") + runs[i];
    // The limit counts runs, not keys, so one run left out may stand for many keys.
    if (runs.size() > mostRuns) text += " and " + std::to_string(runs.size() - mostRuns) + " more";
    return text;
}
