// The system calls of a one-step save, Windows: WriteFile, FlushFileBuffers, and MoveFileEx
// with replacement and write-through, so that the move is on the disk when it returns.
#include <windows.h>

#include <string>

#include "FileReplaceSystem.h"

namespace file_replace {

struct OpenFile {
    HANDLE handle;
};

namespace {
int LastError() {
    const DWORD code = GetLastError();
    return code == 0 ? static_cast<int>(ERROR_GEN_FAILURE) : static_cast<int>(code);
}
} // namespace

int CreateForWriting(const std::string& path, OpenFile*& file) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    file = new OpenFile{handle};
    return 0;
}

int WriteSome(OpenFile* file, const void* bytes, std::size_t size, std::size_t& written) {
    const DWORD piece = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD done = 0;
    if (!WriteFile(file->handle, bytes, piece, &done, nullptr)) return LastError();
    written = done;
    return done == 0 && piece > 0 ? static_cast<int>(ERROR_DISK_FULL) : 0;
}

int FlushToDisk(OpenFile* file) { return FlushFileBuffers(file->handle) ? 0 : LastError(); }

int CloseFile(OpenFile* file) {
    const int result = CloseHandle(file->handle) ? 0 : LastError();
    delete file;
    return result;
}

int RenameOver(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : LastError();
}

// MoveFileEx with MOVEFILE_WRITE_THROUGH has already put the rename on the disk.
int SyncFolderOf(const std::string&) { return 0; }

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

int ErrorCodeFor(FileFault fault) {
    switch (fault) {
    case FileFault::kDiskFull: return ERROR_DISK_FULL;
    case FileFault::kNoPermission: return ERROR_ACCESS_DENIED;
    case FileFault::kFileTooLarge: return ERROR_FILE_TOO_LARGE;
    case FileFault::kNone:
    case FileFault::kKilled: break;
    }
    return ERROR_GEN_FAILURE;
}

std::string DescribeError(int code) {
    struct Words {
        int code;
        const char* text;
    };
    static const Words kWords[] = {
        {ERROR_DISK_FULL, "the disk is full"},
        {ERROR_HANDLE_DISK_FULL, "the disk is full"},
        {ERROR_ACCESS_DENIED, "no permission to write there"},
        {ERROR_WRITE_PROTECT, "the disk is read-only"},
        {ERROR_FILE_TOO_LARGE, "the file is larger than the file-size limit allows"},
        {ERROR_PATH_NOT_FOUND, "the folder does not exist"},
        {ERROR_SHARING_VIOLATION, "another program has the file open"},
    };
    for (const Words& w : kWords)
        if (w.code == code) return w.text;
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
    std::string words(text, length);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.' ||
                              words.back() == ' '))
        words.pop_back();
    return words.empty() ? "Windows error " + std::to_string(code) : words;
}

} // namespace file_replace
