// Whether this user may write an existing file, as the read-only attribute
// of the platform reports it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kernel {

// True when path (links followed) may be opened for writing by this user:
// the permissions allow it, the file system is not read-only, and the file
// has a write permission bit at all (a file nobody may write is read-only
// for the superuser too, as a read-only file is on the platform). False
// with errno set otherwise.
bool MayOpenForWriting(const std::string& path);
// The same for a file whose stat (links followed) the caller already has.
bool MayOpenForWriting(const std::string& path, const struct stat& info);

}  // namespace kernel
