// The system calls of a read, Windows: GetFileAttributesEx to look, CreateFile and GetFileType
// on what was opened (a pipe or a console is no disk file), ReadFile. The error codes a read
// meets are said in words here.
#include <windows.h>

#include <string>

#include "FileReadSystem.h"
#include "SystemErrorWords.h"

namespace {

bool IsMissing(DWORD code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND || code == ERROR_INVALID_NAME ||
           code == ERROR_BAD_NETPATH;
}

} // namespace

FileLook LookAtPath(const std::string& path) {
    FileLook look;
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &facts)) {
        const DWORD code = GetLastError();
        look.error = static_cast<int>(code);
        look.kind = IsMissing(code) ? FileKind::kMissing : FileKind::kUnknown;
        // Wine answers so for what the Unix side has beside files and folders: a named pipe,
        // a device such as /dev/zero, a socket.
        if (code == ERROR_INVALID_PARAMETER) look.kind = FileKind::kOther;
        return look;
    }
    if (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        look.kind = FileKind::kFolder;
    } else if (facts.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) {
        look.kind = FileKind::kDevice;
    } else {
        look.kind = FileKind::kRegular;
        look.size = (static_cast<uintmax_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
    }
    return look;
}

namespace file_read {

struct ReadingFile {
    HANDLE handle;
};

int OpenForReading(const std::string& path, ReadingFile*& file, FileKind& kind) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: kind = FileKind::kRegular; break;
    case FILE_TYPE_PIPE: kind = FileKind::kPipe; break;
    case FILE_TYPE_CHAR: kind = FileKind::kDevice; break;
    default: kind = FileKind::kOther; break;
    }
    file = new ReadingFile{handle};
    return 0;
}

int ReadSome(ReadingFile* file, void* bytes, std::size_t size, std::size_t& got) {
    DWORD done = 0;
    if (!ReadFile(file->handle, bytes, static_cast<DWORD>(size), &done, nullptr)) {
        const DWORD code = GetLastError();
        if (code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE) {
            got = 0;
            return 0;
        }
        return code == 0 ? static_cast<int>(ERROR_READ_FAULT) : static_cast<int>(code);
    }
    got = done;
    return 0;
}

void CloseReading(ReadingFile* file) {
    CloseHandle(file->handle);
    delete file;
}

std::string DescribeReadError(int code) {
    static const ErrorWords kWords[] = {
        {ERROR_FILE_NOT_FOUND, "it does not exist"},
        {ERROR_PATH_NOT_FOUND, "a folder of its path does not exist"},
        {ERROR_ACCESS_DENIED, "no permission to read it"},
        {ERROR_SHARING_VIOLATION, "another program has it open"},
        {ERROR_LOCK_VIOLATION, "another program has locked it"},
        {ERROR_INVALID_NAME, "its name is not a valid file name"},
        {ERROR_FILENAME_EXCED_RANGE, "its name is too long"},
        {ERROR_READ_FAULT, "the disk reported a read error"},
        {ERROR_CRC, "the disk reported a read error"},
        {ERROR_GEN_FAILURE, "the system reported a failure it did not name"},
    };
    return DescribeErrorCode(code, kWords);
}

} // namespace file_read
