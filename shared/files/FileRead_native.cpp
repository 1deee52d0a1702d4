// The system calls of a read, POSIX: stat(2) to look, open(2) with O_NONBLOCK so that a named
// pipe never waits for a writer, fstat(2) on what was opened, read(2).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileReadSystem.h"
#include "SystemErrorWords.h"

namespace {

// Shared by the look and the open, so both sort a mode in the same way and their answers can be
// compared.
FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISDIR(mode)) return FileKind::kFolder;
    if (S_ISFIFO(mode)) return FileKind::kPipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
    if (S_ISSOCK(mode)) return FileKind::kSocket;
    return FileKind::kOther;
}

} // namespace

FileLook LookAtPath(const std::string& path) {
    struct stat facts {};
    FileLook look;
    if (::stat(path.c_str(), &facts) != 0) {
        look.error = errno;
        // Only ENOENT counts as missing, which includes a symbolic link whose target is gone, as
        // stat follows links. Other failures, such as EACCES on a parent folder, become kUnknown
        // and are explained through their error code.
        look.kind = errno == ENOENT ? FileKind::kMissing : FileKind::kUnknown;
        return look;
    }
    look.kind = KindOf(facts.st_mode);
    // For other kinds st_size is no length of readable content, so `size` stays 0.
    if (look.kind == FileKind::kRegular) look.size = static_cast<uintmax_t>(facts.st_size);
    return look;
}

namespace file_read {

struct ReadingFile {
    int descriptor;
};

int OpenForReading(const std::string& path, ReadingFile*& file, FileKind& kind) {
    // O_NOCTTY keeps a terminal opened by mistake from becoming the process's controlling
    // terminal, and O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return errno;
    struct stat facts {};
    // Asks about the descriptor, not the path again, so the kind belongs to the very file that
    // ReadSome will read.
    if (::fstat(descriptor, &facts) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        return error;
    }
    kind = KindOf(facts.st_mode);
    file = new ReadingFile{descriptor};
    return 0;
}

int ReadSome(ReadingFile* file, void* bytes, std::size_t size, std::size_t& got) {
    for (;;) {
        // May return fewer bytes than asked before the end of the file; only 0 means the end, so
        // the caller keeps asking.
        const ssize_t n = ::read(file->descriptor, bytes, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        // EINTR means a signal came before any byte was read, so nothing is lost by trying again.
        if (errno != EINTR) return errno;
    }
}

void CloseReading(ReadingFile* file) {
    ::close(file->descriptor);
    delete file;
}

std::string DescribeReadError(int code) {
    static const ErrorWords kWords[] = {
        {ENOENT, "it does not exist"},
        {EACCES, "no permission to read it"},
        {EPERM, "no permission to read it"},
        {ENOTDIR, "a part of its path is not a folder"},
        {ELOOP, "its symbolic links go round in a loop"},
        {ENAMETOOLONG, "its name is too long"},
        {EIO, "the disk reported an input/output error"},
        {EISDIR, "it is a folder"},
    };
    return DescribeErrorCode(code, kWords);
}

} // namespace file_read
