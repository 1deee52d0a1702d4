// The system calls of a one-step save, Windows: WriteFile, FlushFileBuffers, and MoveFileEx
// with replacement and write-through, so that the move is on the disk when it returns.
#include <windows.h>

#include <string>

#include "FileReplaceSystem.h"
#include "SystemErrorWords.h"

namespace file_replace {

struct OpenFile {
    HANDLE handle;
};

namespace {
int LastError() {
    const DWORD code = GetLastError();
    return code == 0 ? static_cast<int>(ERROR_GEN_FAILURE) : static_cast<int>(code);
}

// The attributes a new file takes over from the one it replaces; read-only is refused before.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file a symbolic link at `path` leads to, as the system resolves it when it opens `path`;
// `path` itself when it is none. Asked of every file: under Wine a link of the Unix side does
// not show as a reparse point, yet opening it opens its target.
std::string FinalPath(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    char final[MAX_PATH + 8] = {};
    const DWORD length = GetFinalPathNameByHandleA(handle, final, sizeof final, VOLUME_NAME_DOS);
    CloseHandle(handle);
    if (length == 0 || length >= sizeof final) return path;
    std::string resolved(final, length);
    if (resolved.rfind("\\\\?\\", 0) == 0) resolved.erase(0, 4); // "\\?\C:\..." to "C:\..."
    // The path as given when it names that file itself, so that messages show it as given.
    char full[MAX_PATH + 8] = {};
    const DWORD fullLength = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (fullLength > 0 && fullLength < sizeof full && lstrcmpiA(full, resolved.c_str()) == 0) return path;
    return resolved;
}
} // namespace

int LookAtReplaced(const std::string& path, std::string& target, Replaced& replaced) {
    target = path;
    replaced = Replaced{};
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? 0 : static_cast<int>(code);
    }
    target = FinalPath(path);
    if (target != path) {
        attributes = GetFileAttributesA(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return 0; // a link to nothing yet: the save makes it
    }
    replaced.exists = true;
    replaced.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    replaced.readOnly = !replaced.folder && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    replaced.attributes = attributes & kKeptAttributes;
    return 0;
}

int CreateForWriting(const std::string& path, const Replaced& replacing, OpenFile*& file) {
    // The temporary is new: one left by a killed save goes first, read-only or not.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    const DWORD attributes = replacing.exists && replacing.attributes ? replacing.attributes : FILE_ATTRIBUTE_NORMAL;
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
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
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : LastError();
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
    static const ErrorWords kWords[] = {
        {ERROR_DISK_FULL, "the disk is full"},
        {ERROR_HANDLE_DISK_FULL, "the disk is full"},
        {ERROR_ACCESS_DENIED, "no permission to write there"},
        {ERROR_WRITE_PROTECT, "the disk is read-only"},
        {ERROR_FILE_TOO_LARGE, "the file is larger than the file-size limit allows"},
        {ERROR_PATH_NOT_FOUND, "the folder does not exist"},
        {ERROR_SHARING_VIOLATION, "another program has the file open"},
        {ERROR_LOCK_VIOLATION, "another program has locked the file"},
        {ERROR_DIRECTORY, "a folder is in the way"},
        {ERROR_CURRENT_DIRECTORY, "a folder is in the way"},
        {ERROR_FILENAME_EXCED_RANGE, "the path is too long"},
        {ERROR_INVALID_NAME, "the name is not a valid file name"},
        // Wine gives this for what it cannot map, above all a write past the process's
        // file-size limit; Windows for a failing device.
        {ERROR_GEN_FAILURE, "the system refused without naming why (a file-size limit or a failing disk)"},
    };
    return DescribeErrorCode(code, kWords);
}

} // namespace file_replace
