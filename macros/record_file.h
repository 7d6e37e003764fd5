#pragma once
// TRecordFile: a file of fixed-size records addressed by number from 0, as the macro
// files are. Names are code page 850. Errors are results: every operation answers false
// (or -1) once the file has failed, until it is opened again. A partial record at the end
// of a damaged file is no record: Size ignores it, reading stops before it, and the next
// record written at the end goes over it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TDosStream;

class TRecordFile {
public:
    explicit TRecordFile(size_t recordSize);
    ~TRecordFile();
    TRecordFile(const TRecordFile&) = delete;
    TRecordFile& operator=(const TRecordFile&) = delete;

    // Opens the file for reading and writing; when there is no file of that name, creates
    // it empty. An existing file that cannot be opened is never replaced, and only a
    // regular file is taken, never through a symbolic link (someone else's file could be
    // behind it).
    bool OpenOrCreate(const std::string& name);
    void Close();
    bool IsOpen() const { return stream_ != nullptr; }

    // The number of whole records; -1 when the file is not open or has failed.
    int64_t Size();
    // The errno value of the last OpenOrCreate that failed (ELOOP: a symbolic link, ENXIO or
    // EISDIR: no regular file, both refused without being touched); 0 after a success.
    int OpenError() const { return openError_; }
    // The number of the record the next Read or Write reaches; -1 as Size.
    int64_t Pos();
    // Positions at record number; a position past the end is allowed (Write there leaves
    // zero records between), a negative one fails.
    bool Seek(int64_t record);
    // Whether the position is at (or past) the last whole record.
    bool Eof();
    // Reads the next record into record (recordSize bytes); false at the end of the file
    // (the position stays) or after an error.
    bool Read(void* record);
    // Writes record as the next record; false after an error.
    bool Write(const void* record);

private:
    size_t recordSize_;
    std::unique_ptr<TDosStream> stream_;
    int openError_ = 0;
};
