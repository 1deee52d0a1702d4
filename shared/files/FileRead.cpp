// Reading a file from outside; see FileRead.h. The checks and their order are here, the system
// calls behind them in FileRead_native.cpp and FileRead_win32.cpp.
#include "FileRead.h"

#include "FileReadSystem.h"

using namespace file_read;

namespace {

std::string NotA(const std::string& path, FileKind kind, const std::string& what) {
    return path + " is " + FileKindWords(kind) + ", not " + what;
}

std::string TooLarge(const std::string& path, uintmax_t size, const std::string& what, uintmax_t maxBytes) {
    return path + " is " + std::to_string(size) + " bytes, more than " + what + " may have (" +
           std::to_string(maxBytes) + ")";
}

template <class Bytes>
std::string ReadInto(const std::string& path, const std::string& what, uintmax_t maxBytes, Bytes& bytes) {
    bytes.clear();
    uintmax_t size = 0;
    std::string refused = CheckFileToRead(path, what, maxBytes, size);
    if (!refused.empty()) return refused;

    ReadingFile* file = nullptr;
    FileKind kind = FileKind::kUnknown;
    if (const int error = OpenForReading(path, file, kind))
        return path + " cannot be read: " + DescribeReadError(error);
    if (kind != FileKind::kRegular) {
        CloseReading(file);
        return NotA(path, kind, what);
    }
    bytes.reserve(static_cast<std::size_t>(size));
    char piece[kReadPiece];
    for (;;) {
        std::size_t got = 0;
        const int error = ReadSome(file, piece, sizeof piece, got);
        if (error) refused = path + " cannot be read: " + DescribeReadError(error);
        if (error || got == 0) break;
        if (bytes.size() + got > maxBytes) { // it grew since the look
            refused = TooLarge(path, bytes.size() + got, what, maxBytes);
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    CloseReading(file);
    if (!refused.empty()) bytes.clear();
    return refused;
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
    case FileKind::kUnknown: break;
    }
    return "something that cannot be looked at";
}

std::string CheckFileToRead(const std::string& path, const std::string& what, uintmax_t maxBytes, uintmax_t& size) {
    const FileLook look = LookAtPath(path);
    switch (look.kind) {
    case FileKind::kRegular:
        if (look.size > maxBytes) return TooLarge(path, look.size, what, maxBytes);
        size = look.size;
        return "";
    case FileKind::kMissing: return path + " does not exist";
    case FileKind::kUnknown: return path + " cannot be read: " + DescribeReadError(look.error);
    default: return NotA(path, look.kind, what);
    }
}

std::string ReadWholeFile(const std::string& path, const std::string& what, uintmax_t maxBytes, std::string& bytes) {
    return ReadInto(path, what, maxBytes, bytes);
}

std::string ReadWholeFile(const std::string& path, const std::string& what, uintmax_t maxBytes,
                          std::vector<uint8_t>& bytes) {
    return ReadInto(path, what, maxBytes, bytes);
}
