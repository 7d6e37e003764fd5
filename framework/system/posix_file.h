#pragma once
// The pieces every reader of files shares: a file descriptor that closes itself, reading
// that goes on after a signal, and the process's current directory as the system names it.
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

// Owns a file descriptor (-1: none) and closes it when it goes.
class TFileHandle {
public:
    explicit TFileHandle(int fd = -1) : fd_(fd) {}
    ~TFileHandle() { Close(); }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // 0, or the errno value of a failed close (a network file system may report a failed
    // write only here).
    int Close();

private:
    int fd_;
};

// Reads up to size bytes, again when a signal interrupted the read: the bytes read, 0 at
// the end of the file, -1 on an error (errno tells which).
ssize_t ReadSome(int fd, char* buffer, size_t size);

// Reads fd from where it stands to its end, up to chunk.size() bytes at a time (the
// caller's chunk, so that its memory serves every call), handing each piece to take. take
// answers 0 to read on, or a value that ends the reading and is returned. 0 at the end of
// the file; the errno value of a failed read.
template <typename Take>
int ReadAll(int fd, std::string& chunk, Take&& take)
{
    for (;;) {
        const ssize_t n = ReadSome(fd, chunk.data(), chunk.size());
        if (n < 0) return errno != 0 ? errno : EIO;
        if (n == 0) return 0;
        if (const int stop = take(std::string_view(chunk.data(), static_cast<size_t>(n))); stop != 0) return stop;
    }
}

// The process's current directory as the system names it; "" when it cannot be had (it
// was removed, or its name is longer than any sensible one).
std::string CurrentDirectory();
