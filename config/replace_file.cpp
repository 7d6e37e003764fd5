/*
 * Writes the bytes to path + ".new" (with path converted from code page 850 to UTF-8), flushes the
 * file, and renames it over path.
 */
#include "config/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "framework/core/cp850.h"

namespace {
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // An interrupted write is retried; a write of zero bytes counts as failure, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}
}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    const std::string target = Cp850ToUtf8(path);
    if (target.empty()) return false;
    const std::string temp = target + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // The descriptor is closed even after a failed write, and a failed close fails the whole call.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}
