#pragma once
// The stream family: sequential and random access to bytes in a file or in memory.
//
// Errors never throw. The first error sets Status (and ErrorInfo, the system's errno for
// file errors); from then on every operation does nothing until Reset, and reads deliver
// zero bytes. So a caller may read a whole record and check Status once at the end.
//
// Integers are stored little-endian, strings as one length byte followed by the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Status values.
constexpr int stOk = 0;
constexpr int stError = -1;       // access error (e.g. a negative seek)
constexpr int stInitError = -2;   // the stream could not be opened or created
constexpr int stReadError = -3;   // read past the end or a failed read
constexpr int stWriteError = -4;  // the data could not be written
constexpr int stGetError = -5;    // an object of an unknown type was read
constexpr int stPutError = -6;    // an object of an unknown type was to be written

// Open modes of the file streams.
constexpr uint16_t stCreate = 0x3C00;     // create or empty the file; read and write
constexpr uint16_t stOpenRead = 0x3D00;   // existing file, read only
constexpr uint16_t stOpenWrite = 0x3D01;  // existing file, write only
constexpr uint16_t stOpen = 0x3D02;       // existing file, read and write
// Added to a mode: only a regular file is taken, never one reached through a symbolic
// link at the last part of the name, and a FIFO or device is never waited for. A refused
// file leaves Status at stInitError with ErrorInfo ELOOP (a link), EISDIR (a directory)
// or ENXIO (anything else that is no regular file). For the program's own files, which
// nobody should be able to point elsewhere.
constexpr uint16_t stRegularOnly = 0x0080;

class TStream {
public:
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    int Status = stOk;
    int ErrorInfo = 0;

    // Records the first error; later errors do not overwrite it.
    virtual void Error(int code, int info);
    // Clears the error state so the stream can be used again.
    void Reset() { Status = stOk; ErrorInfo = 0; }

    // Reads exactly n bytes; a short read sets stReadError and zero-fills the rest.
    virtual void Read(void* buf, size_t n) = 0;
    virtual void Write(const void* buf, size_t n) = 0;
    // Positions are byte offsets from the start. A negative position is stError; a
    // position past the end is allowed (a read there fails, a write extends with zeros).
    virtual void Seek(int64_t pos) = 0;
    // Both give -1 while Status is not stOk.
    virtual int64_t GetPos() = 0;
    virtual int64_t GetSize() = 0;
    // Cuts the stream at the current position.
    virtual void Truncate() = 0;
    // Writes out what a buffered stream still holds.
    virtual void Flush() {}

    uint8_t ReadByte();
    uint16_t ReadWord();
    int16_t ReadInteger();
    uint32_t ReadLong();
    int32_t ReadLongint();
    void WriteByte(uint8_t v);
    void WriteWord(uint16_t v);
    void WriteInteger(int16_t v);
    void WriteLong(uint32_t v);
    void WriteLongint(int32_t v);

    // A string of at most 255 bytes behind its length byte; longer strings are written
    // cut to 255 bytes, as a short string cannot hold more.
    std::string ReadStr();
    void WriteStr(std::string_view s);

    // Copies count bytes from the current position of source to this stream.
    void CopyFrom(TStream& source, int64_t count);

protected:
    TStream() = default;
};

// An unbuffered file stream. Name is the file system's name, passed to the system call
// as it is. A file that cannot be opened leaves Status at stInitError.
class TDosStream : public TStream {
public:
    TDosStream(std::string_view name, uint16_t mode);
    ~TDosStream() override;

    void Read(void* buf, size_t n) override;
    void Write(const void* buf, size_t n) override;
    void Seek(int64_t pos) override;
    int64_t GetPos() override;
    int64_t GetSize() override;
    void Truncate() override;

protected:
    // Reads up to n bytes at pos; returns the count (0 at the end) or -1 after an error,
    // which is recorded.
    int64_t ReadAt(int64_t pos, void* buf, size_t n);
    // Writes all n bytes at pos; false after an error, which is recorded.
    bool WriteAt(int64_t pos, const void* buf, size_t n);
    int64_t FileSize();

    int handle_ = -1;
    int64_t pos_ = 0;
};

// A file stream that reads and writes through a buffer. The buffer is written out by
// Flush, Seek to elsewhere, GetSize, Truncate and the destructor.
class TBufStream : public TDosStream {
public:
    TBufStream(std::string_view name, uint16_t mode, size_t bufSize = 4096);
    ~TBufStream() override;

    void Read(void* buf, size_t n) override;
    void Write(const void* buf, size_t n) override;
    void Seek(int64_t pos) override;
    int64_t GetSize() override;
    void Truncate() override;
    void Flush() override;

private:
    void DropBuffer();

    std::vector<uint8_t> buffer_;
    size_t bufSize_;
    int64_t bufStart_ = 0;  // file offset of buffer_[0]
    bool dirty_ = false;    // buffer_ holds bytes not yet written (else it caches a read)
};

// A stream on a byte array in memory. An optional limit makes writes beyond it fail,
// as a full disk would.
class TMemoryStream : public TStream {
public:
    explicit TMemoryStream(size_t limit = SIZE_MAX) : limit_(limit) {}
    explicit TMemoryStream(std::string_view bytes, size_t limit = SIZE_MAX);

    void Read(void* buf, size_t n) override;
    void Write(const void* buf, size_t n) override;
    void Seek(int64_t pos) override;
    int64_t GetPos() override;
    int64_t GetSize() override;
    void Truncate() override;

    const std::string& Bytes() const { return data_; }

private:
    std::string data_;
    size_t limit_;
    int64_t pos_ = 0;
};
