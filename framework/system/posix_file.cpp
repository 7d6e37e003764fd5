/*
 * Implements the descriptor holder's close and two system wrappers: a read retried after signals,
 * and getcwd retried with a doubling buffer.
 */
#include "framework/system/posix_file.h"

#include <unistd.h>

int TFileHandle::Close()
{
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    // A close interrupted by a signal counts as done, and the descriptor is marked gone either
    // way, so a second Close returns 0.
    return r == 0 || errno == EINTR ? 0 : errno;
}

ssize_t ReadSome(int fd, char* buffer, size_t size)
{
    ssize_t n;
    do n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

std::string CurrentDirectory()
{
    // Longer names than a megabyte are not worth the memory of another try.
    constexpr size_t kLongestTried = size_t{1} << 20;
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            // getcwd writes a terminated name into a buffer that may be longer; cut at the
            // terminator.
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        // Only a buffer that is too small earns another try: 256, 512, and on up, with the last
        // try at 2 MiB; any other failure gives "".
        if (errno != ERANGE || buffer.size() > kLongestTried) return {};
        buffer.resize(buffer.size() * 2);
    }
}
