// Reading a file from outside; see FileRead.h. The checks and their order are here, the system
// calls behind them in FileRead_native.cpp and FileRead_win32.cpp.
#include "FileRead.h"

#include "FileReadSystem.h"

using namespace file_read;

namespace {

// Why a read was refused, before it is put in words for its caller.
struct Refusal {
    enum Why { kNone, kMissing, kNotAFile, kTooLarge, kUnreadable } why = kNone;
    FileKind kind = FileKind::kUnknown; // kNotAFile
    uintmax_t size = 0;                 // kTooLarge
    int error = 0;                      // kUnreadable
};

// Sizes the path up without opening it. `size` is written only when the answer is kNone; on a
// refusal the caller's value stays as it was.
Refusal Look(const std::string& path, uintmax_t maxBytes, uintmax_t& size) {
    const FileLook look = LookAtPath(path);
    switch (look.kind) {
    case FileKind::kRegular:
        // A file exactly at the cap passes: with maxBytes 100, a size of 100 is accepted and 101
        // is refused.
        if (look.size > maxBytes) return Refusal{Refusal::kTooLarge, look.kind, look.size, 0};
        size = look.size;
        return Refusal{};
    case FileKind::kMissing: return Refusal{Refusal::kMissing, look.kind, 0, 0};
    case FileKind::kUnknown: return Refusal{Refusal::kUnreadable, look.kind, 0, look.error};
    // Folders, pipes, devices, sockets and kOther end here; the kind goes along so that the
    // message can say which it was.
    default: return Refusal{Refusal::kNotAFile, look.kind, 0, 0};
    }
}

// One body serves std::string and std::vector<uint8_t>, since both have clear, reserve, size and a
// range insert. Whatever the refusal, `bytes` comes back empty, so a caller never sees part of a
// file.
template <class Bytes>
Refusal ReadInto(const std::string& path, uintmax_t maxBytes, Bytes& bytes) {
    bytes.clear();
    uintmax_t size = 0;
    Refusal refused = Look(path, maxBytes, size);
    if (refused.why != Refusal::kNone) return refused;

    ReadingFile* file = nullptr;
    FileKind kind = FileKind::kUnknown;
    // A failed open leaves `file` null, so this return has nothing to close; from here on each way
    // out must go through CloseReading.
    if (const int error = OpenForReading(path, file, kind)) return Refusal{Refusal::kUnreadable, kind, 0, error};
    if (kind != FileKind::kRegular) { // swapped in since the look
        CloseReading(file);
        return Refusal{Refusal::kNotAFile, kind, 0, 0};
    }
    // The size from the look is only a hint for the allocation, already held to maxBytes. The loop
    // trusts the end of the file instead, so a regular file that reports 0 bytes but has content,
    // as many under Linux's /proc do, is still read whole.
    bytes.reserve(static_cast<std::size_t>(size));
    char piece[kReadPiece];
    for (;;) {
        std::size_t got = 0;
        const int error = ReadSome(file, piece, sizeof piece, got);
        if (error) refused = Refusal{Refusal::kUnreadable, kind, 0, error};
        if (error || got == 0) break;
        // Tested before the insert, so `bytes` never holds more than the cap. With a cap of 100000
        // and full pieces, the first 65536 bytes fit and the second piece would make 131072, which
        // is refused. The size reported is then what was read so far, not the file's full length.
        if (bytes.size() + got > maxBytes) { // it grew since the look
            refused = Refusal{Refusal::kTooLarge, kind, bytes.size() + got, 0};
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    CloseReading(file);
    // Pieces that arrived before an error or before the cap was passed are dropped here.
    if (refused.why != Refusal::kNone) bytes.clear();
    return refused;
}

// "saves is a folder, not a scene file"
std::string Sentence(const Refusal& refused, const std::string& path, const std::string& what, uintmax_t maxBytes) {
    switch (refused.why) {
    case Refusal::kNone: return "";
    case Refusal::kMissing: return path + " does not exist";
    case Refusal::kNotAFile: return path + " is " + FileKindWords(refused.kind) + ", not " + what;
    case Refusal::kTooLarge:
        return path + " is " + std::to_string(refused.size) + " bytes, more than " + what + " may have (" +
               std::to_string(maxBytes) + ")";
    case Refusal::kUnreadable: return path + " cannot be read: " + DescribeReadError(refused.error);
    }
    return "";
}

// "it is a folder, not a file", after the path its caller names.
std::string Words(const Refusal& refused, uintmax_t maxBytes) {
    switch (refused.why) {
    case Refusal::kNone: return "";
    case Refusal::kMissing: return "file not found";
    case Refusal::kNotAFile:
        return refused.kind == FileKind::kFolder ? "it is a folder, not a file"
                                                 : "it is a device or a pipe, not a file";
    case Refusal::kTooLarge:
        return "it is " + std::to_string(refused.size) + " bytes, more than the " + std::to_string(maxBytes) +
               " this reads";
    case Refusal::kUnreadable: return "cannot be read: " + DescribeReadError(refused.error);
    }
    return "";
}

} // namespace

const char* FileKindWords(FileKind kind) {
    switch (kind) {
    case FileKind::kMissing: return "missing";
    case FileKind::kRegular: return "a file";
    case FileKind::kFolder: return "a folder";
    case FileKind::kPipe: return "a named pipe (FIFO)";
    case FileKind::kDevice: return "a device";
    case FileKind::kSocket: return "a socket";
    case FileKind::kOther: return "neither a file nor a folder (a pipe or a device)";
    // With no default label, a compiler that checks switches over enums can point out a FileKind
    // added without words.
    case FileKind::kUnknown: break;
    }
    return "something that cannot be looked at";
}

std::string CheckFileToRead(const std::string& path, const std::string& what, uintmax_t maxBytes, uintmax_t& size) {
    // Look runs while the arguments are evaluated, so `size` is already set when Sentence turns
    // the result into text.
    return Sentence(Look(path, maxBytes, size), path, what, maxBytes);
}

std::string ReadWholeFile(const std::string& path, const std::string& what, uintmax_t maxBytes, std::string& bytes) {
    return Sentence(ReadInto(path, maxBytes, bytes), path, what, maxBytes);
}

std::string ReadWholeFile(const std::string& path, const std::string& what, uintmax_t maxBytes,
                          std::vector<uint8_t>& bytes) {
    return Sentence(ReadInto(path, maxBytes, bytes), path, what, maxBytes);
}

std::string ReadRegularFile(const std::string& path, uint64_t maxBytes, std::vector<uint8_t>& bytes) {
    // The refusals are those of ReadWholeFile; only the wording differs, as Words leaves out the
    // path.
    return Words(ReadInto(path, maxBytes, bytes), maxBytes);
}
