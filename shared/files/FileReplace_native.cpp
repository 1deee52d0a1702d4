// The system calls of a one-step save, POSIX: write(2), fsync(2), rename(2), and an fsync of
// the folder so that the rename itself is on the disk. The file replaced is looked at first: a
// symbolic link is followed to it, and the new file gets its mode and, where the process may
// set it, its owner.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileReplaceSystem.h"
#include "SystemErrorWords.h"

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
// Read-only as the user sees it. The kernel's answer for the process, except for root, who may
// write anything: then the mode bits, so that a file nobody may write is not replaced either.
bool ForbidsWriting(const std::string& path, const struct stat& facts) {
    if (::geteuid() == 0) return (facts.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::access(path.c_str(), W_OK) != 0 && errno == EACCES;
}

constexpr int kMostLinks = 40; // as the kernel follows them
} // namespace

int LookAtReplaced(const std::string& path, std::string& target, Replaced& replaced) {
    target = path;
    replaced = Replaced{};
    struct stat facts {};
    for (int links = 0;; ++links) {
        if (::lstat(target.c_str(), &facts) != 0) return errno == ENOENT ? 0 : errno; // a new file
        if (!S_ISLNK(facts.st_mode)) break;
        if (links == kMostLinks) return ELOOP;
        std::string to(static_cast<std::size_t>(facts.st_size > 0 ? facts.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), &to[0], to.size());
        if (length < 0) return errno;
        to.resize(static_cast<std::size_t>(length));
        // A relative link is read from the link's own folder.
        const std::size_t slash = target.find_last_of('/');
        target = to[0] == '/' || slash == std::string::npos ? to : target.substr(0, slash + 1) + to;
    }
    replaced.exists = true;
    replaced.folder = S_ISDIR(facts.st_mode);
    replaced.readOnly = !replaced.folder && ForbidsWriting(target, facts);
    replaced.mode = facts.st_mode & 07777;
    replaced.owner = static_cast<long>(facts.st_uid);
    replaced.group = static_cast<long>(facts.st_gid);
    return 0;
}

int CreateForWriting(const std::string& path, const Replaced& replacing, OpenFile*& file) {
    // O_EXCL and O_NOFOLLOW: the temporary is a new file, never one that was put there (a
    // link planted under its name is removed, not written through).
    ::unlink(path.c_str());
    const int descriptor =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replacing.exists ? 0600 : 0666);
    if (descriptor < 0) return errno;
    if (replacing.exists) {
        // The owner first, as changing it clears the set-id bits; a process that may not give
        // the file away keeps at least the group where it can.
        const uid_t owner = static_cast<uid_t>(replacing.owner);
        const gid_t group = static_cast<gid_t>(replacing.group);
        if (owner != ::geteuid() || group != ::getegid()) {
            if (::fchown(descriptor, owner, group) != 0 && ::fchown(descriptor, static_cast<uid_t>(-1), group) != 0) {
                // Stays the process's own file, with the mode below.
            }
        }
        if (::fchmod(descriptor, static_cast<mode_t>(replacing.mode)) != 0) {
            const int error = errno;
            ::close(descriptor);
            ::unlink(path.c_str());
            return error;
        }
    }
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
    static const ErrorWords kWords[] = {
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
    return DescribeErrorCode(code, kWords);
}

} // namespace file_replace
