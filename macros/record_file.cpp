/*
 * TRecordFile owns at most one TDosStream, and a null stream means the file is not open. Record
 * numbers become byte offsets by multiplying with recordSize_, and byte counts become record
 * numbers by integer division, which drops a partial record at the end. Size and Pos answer -1
 * without a stream, and Eof counts any -1 as the end, so Read refuses on a closed file.
 */
#include "macros/record_file.h"

#include <cerrno>

#include "framework/core/stream.h"

TRecordFile::TRecordFile(size_t recordSize) : recordSize_(recordSize) {}

TRecordFile::~TRecordFile() = default;

bool TRecordFile::OpenOrCreate(const std::string& name)
{
    // Closing first means a failed open never leaves the earlier file open.
    Close();
    auto stream = std::make_unique<TDosStream>(name, stOpen | stRegularOnly);
    // Only a missing file is created: creating empties the file, and a file that exists
    // but refuses to open must keep its macros.
    if (stream->Status != stOk && stream->ErrorInfo == ENOENT)
        stream = std::make_unique<TDosStream>(name, stCreate | stRegularOnly);
    openError_ = stream->Status == stOk ? 0 : stream->ErrorInfo;
    if (stream->Status != stOk) return false;
    stream_ = std::move(stream);
    return true;
}

void TRecordFile::Close() { stream_.reset(); }

int64_t TRecordFile::Size()
{
    if (stream_ == nullptr) return -1;
    const int64_t bytes = stream_->GetSize();
    // With 100 bytes and records of 32, this gives 3 records; the 4 trailing bytes do not count.
    return bytes < 0 ? -1 : bytes / static_cast<int64_t>(recordSize_);
}

int64_t TRecordFile::Pos()
{
    if (stream_ == nullptr) return -1;
    const int64_t bytes = stream_->GetPos();
    return bytes < 0 ? -1 : bytes / static_cast<int64_t>(recordSize_);
}

bool TRecordFile::Seek(int64_t record)
{
    if (stream_ == nullptr || record < 0) return false;
    stream_->Seek(record * static_cast<int64_t>(recordSize_));
    return stream_->Status == stOk;
}

bool TRecordFile::Eof()
{
    const int64_t pos = Pos();
    const int64_t size = Size();
    return pos < 0 || size < 0 || pos >= size;
}

bool TRecordFile::Read(void* record)
{
    // The end check comes before the read, so the position stays where it was.
    if (Eof()) return false;
    stream_->Read(record, recordSize_);
    return stream_->Status == stOk;
}

bool TRecordFile::Write(const void* record)
{
    if (stream_ == nullptr) return false;
    stream_->Write(record, recordSize_);
    return stream_->Status == stOk;
}
