/*
 * Binary streams with a sticky error status. TStream builds little-endian integers and
 * length-prefixed strings on Read and Write. TDosStream reads and writes a file descriptor at its
 * own position through pread and pwrite. TBufStream puts one buffer in front of it, holding either
 * read-ahead bytes or pending writes, and TMemoryStream keeps the bytes in a string up to a limit.
 * Once Status leaves stOk, reads only zero their buffers, writes and seeks do nothing, and
 * positions and sizes report -1, so Status may be checked once after a run of calls.
 */
#include "framework/core/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/cp850.h"

// ---------------------------------------------------------------------------------------
// TStream

void TStream::Error(int code, int info)
{
    // Only the first error is kept; later failures do not overwrite its code and info.
    if (Status == stOk) {
        Status = code;
        ErrorInfo = info;
    }
}

uint8_t TStream::ReadByte()
{
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

uint16_t TStream::ReadWord()
{
    uint8_t b[2] = {};
    Read(b, 2);
    // Little-endian: bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

int16_t TStream::ReadInteger()
{
    // The same 16 bits read as signed: 0xFFFF gives -1.
    return static_cast<int16_t>(ReadWord());
}

uint32_t TStream::ReadLong()
{
    uint8_t b[4] = {};
    Read(b, 4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

int32_t TStream::ReadLongint()
{
    return static_cast<int32_t>(ReadLong());
}

void TStream::WriteByte(uint8_t v)
{
    Write(&v, 1);
}

void TStream::WriteWord(uint16_t v)
{
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    Write(b, 2);
}

void TStream::WriteInteger(int16_t v)
{
    WriteWord(static_cast<uint16_t>(v));
}

void TStream::WriteLong(uint32_t v)
{
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    Write(b, 4);
}

void TStream::WriteLongint(int32_t v)
{
    WriteLong(static_cast<uint32_t>(v));
}

std::string TStream::ReadStr()
{
    // A one-byte length limits strings to 255 bytes. On any error, an earlier one included, the
    // string read is discarded and an empty one is returned.
    const uint8_t len = ReadByte();
    std::string s(len, '\0');
    if (len > 0) Read(s.data(), len);
    if (Status != stOk) return {};
    return s;
}

void TStream::WriteStr(std::string_view s)
{
    // A 300-byte string writes the length 255 and its first 255 bytes, the most ReadStr can take
    // back.
    const size_t len = std::min<size_t>(s.size(), 255);
    WriteByte(static_cast<uint8_t>(len));
    if (len > 0) Write(s.data(), len);
}

void TStream::CopyFrom(TStream& source, int64_t count)
{
    // Copies in 4096-byte chunks, so a count of 10000 moves 4096, 4096 and 1808 bytes. A short
    // source read stops the loop before its zero-filled chunk is written.
    char chunk[4096];
    while (count > 0 && Status == stOk && source.Status == stOk) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(count, sizeof chunk));
        source.Read(chunk, n);
        if (source.Status != stOk) break;
        Write(chunk, n);
        count -= static_cast<int64_t>(n);
    }
}

// ---------------------------------------------------------------------------------------
// TDosStream

TDosStream::TDosStream(std::string_view name, uint16_t mode)
{
    const bool regularOnly = (mode & stRegularOnly) != 0;
    // For stRegularOnly the open does not follow a final symlink, does not block on a FIFO or
    // device and does not take a controlling terminal, so the type can be checked before anything
    // waits.
    int flags = regularOnly ? O_NOFOLLOW | O_NONBLOCK | O_NOCTTY : 0;
    // The access mode is chosen with stRegularOnly masked out; any other value is stInitError with
    // EINVAL.
    switch (mode & ~stRegularOnly) {
    case stCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case stOpenRead: flags |= O_RDONLY; break;
    case stOpenWrite: flags |= O_WRONLY; break;
    case stOpen: flags |= O_RDWR; break;
    default: Error(stInitError, EINVAL); return;
    }
    const std::string path(name);
    // An empty name fails as ENOENT without calling open.
    if (path.empty()) {
        Error(stInitError, ENOENT);
        return;
    }
    // Retries when a signal interrupts open; O_CLOEXEC keeps the descriptor from programs started
    // by exec.
    do {
        handle_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (handle_ < 0 && errno == EINTR);
    if (handle_ < 0) {
        Error(stInitError, errno);
        return;
    }
    struct stat st {};
    // If fstat fails, st stays zeroed, so the error reported is ENXIO; a directory gives EISDIR.
    if (regularOnly && (::fstat(handle_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(handle_);
        handle_ = -1;
        Error(stInitError, S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
        return;
    }
    // A regular file never waits; reading it is to behave as in any other mode.
    if (regularOnly) ::fcntl(handle_, F_SETFL, ::fcntl(handle_, F_GETFL) & ~O_NONBLOCK);
    // A directory opens for reading on this system, but it is no file to read.
    if (::fstat(handle_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(handle_);
        handle_ = -1;
        Error(stInitError, EISDIR);
    }
}

TDosStream::~TDosStream()
{
    // A negative handle_ marks a stream without an open descriptor.
    if (handle_ >= 0) ::close(handle_);
}

int64_t TDosStream::ReadAt(int64_t pos, void* buf, size_t n)
{
    size_t done = 0;
    // pread may return fewer bytes than asked, so the loop goes on from the offset plus what
    // arrived. It stops at end of file (0), which makes the result short but not an error here.
    while (done < n) {
        const ssize_t got = ::pread(handle_, static_cast<char*>(buf) + done, n - done,
                                    static_cast<off_t>(pos + static_cast<int64_t>(done)));
        if (got < 0) {
            if (errno == EINTR) continue;
            Error(stReadError, errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

bool TDosStream::WriteAt(int64_t pos, const void* buf, size_t n)
{
    size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(handle_, static_cast<const char*>(buf) + done, n - done,
                                     static_cast<off_t>(pos + static_cast<int64_t>(done)));
        if (put < 0) {
            if (errno == EINTR) continue;
            Error(stWriteError, errno);
            return false;
        }
        // A write that makes no progress is treated as a full disk, so the loop cannot spin.
        if (put == 0) {
            Error(stWriteError, ENOSPC);
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

int64_t TDosStream::FileSize()
{
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        Error(stError, errno);
        return -1;
    }
    return static_cast<int64_t>(st.st_size);
}

void TDosStream::Read(void* buf, size_t n)
{
    if (Status != stOk) {
        std::memset(buf, 0, n);
        return;
    }
    const int64_t got = ReadAt(pos_, buf, n);
    // A short count becomes stReadError with info 0, after the bytes read have moved the position
    // and the rest has been zeroed.
    const size_t done = got < 0 ? 0 : static_cast<size_t>(got);
    pos_ += static_cast<int64_t>(done);
    if (done < n) {
        Error(stReadError, 0);
        std::memset(static_cast<char*>(buf) + done, 0, n - done);
    }
}

void TDosStream::Write(const void* buf, size_t n)
{
    if (Status != stOk) return;
    // The position moves only when every byte was written.
    if (WriteAt(pos_, buf, n)) pos_ += static_cast<int64_t>(n);
}

void TDosStream::Seek(int64_t pos)
{
    if (Status != stOk) return;
    // A position past the end is allowed: a write there extends the file, and a read there fails
    // as short.
    if (pos < 0) {
        Error(stError, EINVAL);
        return;
    }
    pos_ = pos;
}

int64_t TDosStream::GetPos()
{
    return Status == stOk ? pos_ : -1;
}

int64_t TDosStream::GetSize()
{
    if (Status != stOk) return -1;
    return FileSize();
}

void TDosStream::Truncate()
{
    if (Status != stOk) return;
    // Cuts the file at the current position, or extends it when the position is past the end.
    if (::ftruncate(handle_, static_cast<off_t>(pos_)) != 0) Error(stError, errno);
}

// ---------------------------------------------------------------------------------------
// TBufStream

TBufStream::TBufStream(std::string_view name, uint16_t mode, size_t bufSize)
    : TDosStream(name, mode), bufSize_(std::max<size_t>(bufSize, 16))
{
}

// Writes pending bytes before the base destructor closes the descriptor; a failure only sets
// Status.
TBufStream::~TBufStream()
{
    Flush();
}

void TBufStream::DropBuffer()
{
    buffer_.clear();
    dirty_ = false;
}

void TBufStream::Flush()
{
    // Pending bytes are written only while Status is stOk, and the buffer is dropped either way,
    // whether it held writes or read-ahead.
    if (dirty_ && Status == stOk && !buffer_.empty()) WriteAt(bufStart_, buffer_.data(), buffer_.size());
    DropBuffer();
}

void TBufStream::Read(void* buf, size_t n)
{
    if (Status != stOk) {
        std::memset(buf, 0, n);
        return;
    }
    // Pending writes go to the file first, so the read sees them and the buffer can be reused for
    // read-ahead.
    if (dirty_) Flush();
    auto* out = static_cast<uint8_t*>(buf);
    while (n > 0 && Status == stOk) {
        const int64_t bufEnd = bufStart_ + static_cast<int64_t>(buffer_.size());
        // The window runs from bufStart_ for the buffer's size: 512 bytes from 1024 cover
        // positions 1024 to 1535.
        if (pos_ >= bufStart_ && pos_ < bufEnd) {
            const size_t from = static_cast<size_t>(pos_ - bufStart_);
            const size_t take = std::min(n, buffer_.size() - from);
            std::memcpy(out, buffer_.data() + from, take);
            out += take;
            n -= take;
            pos_ += static_cast<int64_t>(take);
            continue;
        }
        // A request at least as large as the buffer is read straight into the caller's memory;
        // whatever is missing is end of file, handled below.
        if (n >= bufSize_) {
            // Large reads bypass the buffer.
            const int64_t got = ReadAt(pos_, out, n);
            const size_t done = got < 0 ? 0 : static_cast<size_t>(got);
            pos_ += static_cast<int64_t>(done);
            out += done;
            n -= done;
            break;
        }
        // A refill keeps only the bytes that arrived and starts the window at pos_; an empty
        // refill means end of file and ends the loop.
        buffer_.resize(bufSize_);
        const int64_t got = ReadAt(pos_, buffer_.data(), bufSize_);
        buffer_.resize(got < 0 ? 0 : static_cast<size_t>(got));
        bufStart_ = pos_;
        if (buffer_.empty()) break;
    }
    // Anything still missing is a short read, handled as in TDosStream::Read.
    if (n > 0) {
        Error(stReadError, 0);
        std::memset(out, 0, n);
    }
}

void TBufStream::Write(const void* buf, size_t n)
{
    if (Status != stOk) return;
    const auto* in = static_cast<const uint8_t*>(buf);
    const int64_t bufEnd = bufStart_ + static_cast<int64_t>(buffer_.size());
    // A write is added to the pending bytes only when it continues them exactly and still fits:
    // with bufSize_ 16 and 10 bytes pending, 6 more are added, 7 force a flush.
    if (dirty_ && pos_ == bufEnd && buffer_.size() + n <= bufSize_) {
        buffer_.insert(buffer_.end(), in, in + n);
    } else {
        // Flush also drops a read-ahead buffer, so later reads cannot return stale cached bytes
        // over what is written now.
        Flush();
        if (Status != stOk) return;
        // A large write goes straight to the file; if it fails, pos_ stays put.
        if (n >= bufSize_) {
            if (!WriteAt(pos_, in, n)) return;
        } else {
            buffer_.assign(in, in + n);
            bufStart_ = pos_;
            dirty_ = true;
        }
    }
    pos_ += static_cast<int64_t>(n);
}

void TBufStream::Seek(int64_t pos)
{
    if (Status != stOk) return;
    // Only pending writes are flushed; a clean read-ahead buffer is kept, so seeking back into it
    // reads without touching the file.
    if (dirty_) Flush();
    TDosStream::Seek(pos);
}

int64_t TBufStream::GetSize()
{
    if (Status != stOk) return -1;
    // Pending bytes past the file's end must be written before they count in its size.
    Flush();
    return TDosStream::GetSize();
}

void TBufStream::Truncate()
{
    if (Status != stOk) return;
    Flush();
    DropBuffer();
    TDosStream::Truncate();
}

// ---------------------------------------------------------------------------------------
// TMemoryStream

TMemoryStream::TMemoryStream(std::string_view bytes, size_t limit) : data_(bytes), limit_(limit)
{
}

void TMemoryStream::Read(void* buf, size_t n)
{
    if (Status != stOk) {
        std::memset(buf, 0, n);
        return;
    }
    const size_t size = data_.size();
    const size_t at = static_cast<size_t>(pos_);
    // A position at or past the end reads nothing, so the whole request fails as short.
    const size_t take = at >= size ? 0 : std::min(n, size - at);
    if (take > 0) std::memcpy(buf, data_.data() + at, take);
    pos_ += static_cast<int64_t>(take);
    if (take < n) {
        Error(stReadError, 0);
        std::memset(static_cast<char*>(buf) + take, 0, n - take);
    }
}

void TMemoryStream::Write(const void* buf, size_t n)
{
    if (Status != stOk) return;
    const size_t at = static_cast<size_t>(pos_);
    // Tests at + n <= limit_ without forming at + n, which could wrap. With limit 100, position 98
    // and n 3, 98 > 97 gives ENOSPC.
    if (n > limit_ || at > limit_ - n) {
        Error(stWriteError, ENOSPC);
        return;
    }
    try {
        // Writing past the end grows the string and zero-fills any gap left by a Seek; a failed
        // allocation becomes ENOMEM.
        if (data_.size() < at + n) data_.resize(at + n, '\0');
    } catch (const std::exception&) {
        Error(stWriteError, ENOMEM);
        return;
    }
    if (n > 0) std::memcpy(data_.data() + at, buf, n);
    pos_ += static_cast<int64_t>(n);
}

void TMemoryStream::Seek(int64_t pos)
{
    if (Status != stOk) return;
    if (pos < 0) {
        Error(stError, EINVAL);
        return;
    }
    pos_ = pos;
}

int64_t TMemoryStream::GetPos()
{
    return Status == stOk ? pos_ : -1;
}

int64_t TMemoryStream::GetSize()
{
    return Status == stOk ? static_cast<int64_t>(data_.size()) : -1;
}

void TMemoryStream::Truncate()
{
    if (Status != stOk) return;
    // Truncate can also lengthen the data with zero bytes, but only up to limit_.
    if (static_cast<size_t>(pos_) > limit_) {
        Error(stWriteError, ENOSPC);
        return;
    }
    try {
        data_.resize(static_cast<size_t>(pos_), '\0');
    } catch (const std::exception&) {
        Error(stWriteError, ENOMEM);
    }
}
