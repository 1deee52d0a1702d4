/*
 * Turns the error texts of ReadWholeFile and ReplaceFileContents into true-or-false results: an
 * empty text means success, so a successful call also clears `error`.
 */
#include "FileBytes.h"

#include "FileRead.h"
#include "FileReplace.h"

bool ReadFileBytes(const std::string& path, Bytes& out, std::string& error) {
    error = ReadWholeFile(path, "a source file", kMaxSourceBytes, out);
    return error.empty();
}

bool ReadFileBytesAtMost(const std::string& path, uintmax_t maxBytes, const std::string& what, Bytes& out,
                         std::string& error) {
    // In the tools' own form, "FILE: expected ..., found ...".
    const FileLook look = LookAtPath(path);
    if (look.kind == FileKind::kMissing) {
        error = path + ": cannot be read (it does not exist)";
        return false;
    }
    // An unknown kind passes here and is left to ReadWholeFile to accept or refuse.
    if (look.kind != FileKind::kRegular && look.kind != FileKind::kUnknown) {
        error = path + ": expected " + what + ", found " + FileKindWords(look.kind);
        return false;
    }
    if (look.size > maxBytes) {
        error = path + ": expected " + what + ", found " + std::to_string(look.size) + " bytes";
        return false;
    }
    // The limit goes along again, since the file can change between the look and the read.
    error = ReadWholeFile(path, what, maxBytes, out);
    return error.empty();
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes, std::string& error) {
    error = ReplaceFileContents(path, bytes);
    return error.empty();
}
