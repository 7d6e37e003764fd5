#pragma once
// The compiled help file (format in help_file_format.md): reading it through a stream and
// writing it. The reader checks every size and checksum, so a damaged file is rejected
// when it is opened or, when only a topic is damaged, that topic says so.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/stream.h"
#include "framework/help/help_topic.h"

// THelpFile::Status values.
constexpr int hsOk = 0;
constexpr int hsMissing = 1;      // the stream could not be opened
constexpr int hsNotHelpFile = 2;  // no help file magic, or a version we cannot read
constexpr int hsDamaged = 3;      // truncated, wrong checksum, sizes out of range

// Limits of the format.
constexpr int kHelpMaxTopics = 4096;
constexpr int kHelpMaxContexts = 16384;
constexpr int kHelpMaxParagraphs = 4096;
constexpr int kHelpMaxCrossRefs = 4096;
constexpr int kHelpMaxParagraphLength = 16384;
constexpr uint32_t kHelpMaxTopicSize = 1u << 20;
constexpr uint32_t kHelpMaxFileSize = 64u << 20;

class THelpFile {
public:
    // Takes the stream over (it may be null or failed: Status then says hsMissing).
    explicit THelpFile(std::unique_ptr<TStream> stream);

    int Status() const { return status_; }

    // The topic for a help context. A context without a topic (and 0, "no context") gives
    // a topic saying that there is no help for it; a damaged topic gives what could be
    // read and a note. Never null.
    std::unique_ptr<THelpTopic> GetTopic(uint16_t context);

    // Every context of the index, ascending.
    std::vector<uint16_t> IndexContexts() const;

private:
    bool ReadHeader();
    std::unique_ptr<THelpTopic> ReadTopic(int topic);

    std::unique_ptr<TStream> stream_;
    int status_ = hsOk;
    struct TIndexEntry {
        uint16_t Context;
        uint16_t Topic;
    };
    std::vector<TIndexEntry> index_;
    struct TTopicEntry {
        uint32_t Offset;
        uint32_t Size;
    };
    std::vector<TTopicEntry> topics_;
};

// A topic to write and the contexts it serves.
struct THelpFileEntry {
    std::vector<uint16_t> Contexts;
    THelpTopic Topic;
};

// Writes a help file. Every context (1..65535) may appear once over all entries. False,
// with the reason in error, when the topics break a limit of the format or the stream
// fails; the stream may then hold part of a file.
bool WriteHelpFile(TStream& out, const std::vector<THelpFileEntry>& topics, std::string& error);

// The file's CRC-32 (zlib's): crc is the value so far, 0 to start.
uint32_t HelpFileCrc32(const void* data, size_t n, uint32_t crc = 0);
