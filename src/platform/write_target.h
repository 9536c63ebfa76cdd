#pragma once
// Where a replacing write lands, and whether it may: a symbolic link is written through to
// the file at the end of its chain, so the link stays a link; a file without write
// permission is write-protected, as a diskette with its tab set, whoever runs the program.

#include <filesystem>

namespace katalox::platform {

// The file a write to path lands in: path itself, or the end of its chain of symbolic links
// (a relative link counted from the directory of the link that holds it).  The end may not
// exist yet: a dangling link names the file a write creates.  0, ELOOP for a chain longer
// than the system would follow, or the errno of a link that cannot be read.
int FollowLinks(const std::filesystem::path& path, std::filesystem::path& target);

// Whether path (links followed) is a file that must not be replaced: its mode has no write
// bit at all, which even root respects here, or this process may not write it.  A missing
// file is not write-protected.
bool WriteProtected(const std::filesystem::path& path);

// Whether a and b are one directory entry, not merely two names of one file.
bool SameEntry(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace katalox::platform
