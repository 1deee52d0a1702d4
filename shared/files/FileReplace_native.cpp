// The system calls of a one-step save, POSIX: write(2), fsync(2), rename(2), and an fsync of
// the folder so that the rename itself is on the disk.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileReplaceSystem.h"

namespace file_replace {

struct OpenFile {
    int descriptor;
};

namespace {
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

int CreateForWriting(const std::string& path, OpenFile*& file) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) return errno;
    file = new OpenFile{descriptor};
    return 0;
}

int WriteSome(OpenFile* file, const void* bytes, std::size_t size, std::size_t& written) {
    for (;;) {
        const ssize_t n = ::write(file->descriptor, bytes, size);
        if (n >= 0) {
            written = static_cast<std::size_t>(n);
            return n == 0 && size > 0 ? ENOSPC : 0;
        }
        if (errno != EINTR) return errno;
    }
}

int FlushToDisk(OpenFile* file) { return ::fsync(file->descriptor) == 0 ? 0 : errno; }

int CloseFile(OpenFile* file) {
    const int result = ::close(file->descriptor) == 0 ? 0 : errno;
    delete file;
    return result;
}

int RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int SyncFolderOf(const std::string& path) {
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return errno;
    const int result = ::fsync(folder) == 0 ? 0 : errno;
    ::close(folder);
    return result;
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

int ErrorCodeFor(FileFault fault) {
    switch (fault) {
    case FileFault::kDiskFull: return ENOSPC;
    case FileFault::kNoPermission: return EACCES;
    case FileFault::kFileTooLarge: return EFBIG;
    case FileFault::kNone:
    case FileFault::kKilled: break;
    }
    return EIO;
}

std::string DescribeError(int code) {
    struct Words {
        int code;
        const char* text;
    };
    static const Words kWords[] = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "the disk quota is used up"},
        {EACCES, "no permission to write there"},
        {EPERM, "no permission to write there"},
        {EROFS, "the disk is read-only"},
        {EFBIG, "the file is larger than the file-size limit allows"},
        {ENOENT, "the folder does not exist"},
        {EISDIR, "a folder is in the way"},
        {EIO, "the disk reported an input/output error"},
    };
    for (const Words& w : kWords)
        if (w.code == code) return w.text;
    return std::strerror(code);
}

} // namespace file_replace
