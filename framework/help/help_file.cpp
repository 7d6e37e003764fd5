/*
 * Reads and writes the compiled help format: a 24-byte header (magic, version, topic count,
 * context count, a zero field, the file size and a CRC-32), then an index of context and topic
 * pairs sorted by context, then a table of topic offsets and sizes, then the topic records back to
 * back, each ending in its own CRC-32. THelpFile's constructor checks the header, the tables and
 * the layout once and keeps the index and topic table in memory. GetTopic looks a context up, and
 * ReadTopic then seeks to that record and decodes it through the shared stream. WriteHelpFile
 * builds the same layout in a string with EncodeTopic and HelpFileCrc32, then writes it in one
 * call.
 */
#include "framework/help/help_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'K', 'L', 'X', 'H', 'E', 'L', 'P', '\x1A'};
constexpr uint16_t kVersion = 1;
constexpr size_t kHeaderSize = 24;
constexpr size_t kIndexEntrySize = 4;
constexpr size_t kTableEntrySize = 8;
constexpr uint32_t kMinTopicSize = 2 + 2 + 3 + 4;  // one empty paragraph, no references

// Texts of the topics the reader makes up itself.
constexpr const char* kNoHelpText = "F\x81r dieses Thema ist leider keine Hilfe vorhanden.";
constexpr const char* kSeeIndexText = "Weiter zum Index der Hilfe";
constexpr const char* kSeeIndexRef = "Index";
constexpr const char* kDamagedText =
    "Dieses Hilfethema ist in der Hilfedatei besch\x84" "digt. Der Text wird nur so weit "
    "gezeigt, wie er lesbar ist; er kann unvollst\x84ndig oder fehlerhaft sein.";

uint16_t Get16(const uint8_t* p)
{
    // Every multi-byte field of the format is little-endian: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void Put16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads a record from memory; every Get fails cleanly at the end.
class TRecordReader {
public:
    // Keeps a pointer into bytes, so the string must outlive the reader and stay unchanged while
    // it is read.
    TRecordReader(const std::string& bytes) : p_(reinterpret_cast<const uint8_t*>(bytes.data())), n_(bytes.size()) {}

    bool Get8(uint8_t& v)
    {
        // pos_ never passes n_, because every Get checks the remaining count before it advances,
        // so this subtraction cannot wrap.
        if (n_ - pos_ < 1) return false;
        v = p_[pos_++];
        return true;
    }
    bool Get16(uint16_t& v)
    {
        if (n_ - pos_ < 2) return false;
        v = ::Get16(p_ + pos_);
        pos_ += 2;
        return true;
    }
    // When it fails, pos_ and s stay as they were.
    bool GetText(size_t len, std::string& s)
    {
        if (n_ - pos_ < len) return false;
        s.assign(reinterpret_cast<const char*>(p_ + pos_), len);
        pos_ += len;
        return true;
    }
    size_t Pos() const { return pos_; }
    size_t Left() const { return n_ - pos_; }

private:
    const uint8_t* p_;
    size_t n_;
    size_t pos_ = 0;
};

// Marks the topic damaged and appends the warning. An empty line separates the warning from the
// text only when some text was read before it, so a topic with nothing readable still gets exactly
// one paragraph.
void AddDamageNote(THelpTopic& topic)
{
    topic.MarkDamaged();
    if (!topic.Paragraphs().empty()) topic.AddParagraph("", false);
    topic.AddParagraph(kDamagedText, true);
}

}  // namespace

uint32_t HelpFileCrc32(const void* data, size_t n, uint32_t crc)
{
    // Built on the first call from the reflected CRC-32 polynomial, and then shared by reading and
    // writing.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* p = static_cast<const uint8_t*>(data);
    // Inverting on entry and on exit lets a result be passed back in as crc to continue over more
    // data. A CRC over the header and then the tables therefore equals one CRC over both, which
    // the reader and the writer both rely on.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// ---------------------------------------------------------------------------------------
// Reading

THelpFile::THelpFile(std::unique_ptr<TStream> stream) : stream_(std::move(stream))
{
    // On failure, index_ and topics_ may hold entries from a partly checked table. Clearing them
    // makes IndexContexts empty and makes every GetTopic fall back to the no-help topic, so
    // ReadTopic is not reached for a rejected file.
    if (!ReadHeader()) {
        index_.clear();
        topics_.clear();
    }
}

bool THelpFile::ReadHeader()
{
    if (!stream_ || stream_->Status == stInitError) {
        status_ = hsMissing;
        return false;
    }
    // From here on, every early return means damaged, except where a branch below sets
    // hsNotHelpFile.
    status_ = hsDamaged;
    if (stream_->Status != stOk) return false;
    const int64_t size = stream_->GetSize();
    if (size < 0) return false;

    uint8_t header[kHeaderSize] = {};
    // A file shorter than the header is read only as far as it goes, and the rest of header stays
    // zero.
    const size_t got = static_cast<size_t>(std::min<int64_t>(size, kHeaderSize));
    stream_->Seek(0);
    stream_->Read(header, got);
    if (stream_->Status != stOk) return false;
    // Only the bytes present are compared with the magic. A file cut inside the magic, such as one
    // holding just those 8 bytes, therefore counts as a damaged help file, while an empty file
    // counts as no help file.
    if (got == 0 || std::memcmp(header, kMagic, std::min(got, sizeof kMagic)) != 0) {
        status_ = hsNotHelpFile;
        return false;
    }
    if (got < kHeaderSize) return false;
    if (Get16(header + 8) != kVersion) {
        status_ = hsNotHelpFile;
        return false;
    }
    const uint32_t topicCount = Get16(header + 10);
    const uint32_t contextCount = Get16(header + 12);
    const uint32_t fileSize = Get32(header + 16);
    // The declared size must equal the real stream size, which rejects both truncated files and
    // appended bytes. Bytes 14 and 15 must be zero.
    if (topicCount < 1 || topicCount > kHelpMaxTopics || contextCount > kHelpMaxContexts ||
        Get16(header + 14) != 0 || fileSize > kHelpMaxFileSize || static_cast<int64_t>(fileSize) != size)
        return false;
    // Within the limits this is at most 16384*4 + 4096*8 = 98304 bytes.
    const size_t tablesSize = contextCount * kIndexEntrySize + topicCount * kTableEntrySize;
    if (kHeaderSize + tablesSize > fileSize) return false;

    std::string tables(tablesSize, '\0');
    // The stream now stands right after the header, so this reads the index and the topic table
    // that follow it.
    stream_->Read(tables.data(), tablesSize);
    if (stream_->Status != stOk) return false;
    uint32_t crc = HelpFileCrc32(header, 20);
    crc = HelpFileCrc32(tables.data(), tables.size(), crc);
    // The checksum covers the header without its own CRC field, plus both tables, chained in the
    // same way as in WriteHelpFile.
    if (crc != Get32(header + 20)) return false;

    const auto* p = reinterpret_cast<const uint8_t*>(tables.data());
    for (uint32_t i = 0; i < contextCount; ++i, p += kIndexEntrySize) {
        const TIndexEntry e{Get16(p), Get16(p + 2)};
        if (e.Context == 0 || e.Topic >= topicCount) return false;
        // Contexts must rise strictly. This rules out duplicates and lets GetTopic use
        // lower_bound.
        if (!index_.empty() && e.Context <= index_.back().Context) return false;
        index_.push_back(e);
    }
    uint64_t expected = kHeaderSize + tablesSize;
    for (uint32_t i = 0; i < topicCount; ++i, p += kTableEntrySize) {
        const TTopicEntry e{Get32(p), Get32(p + 4)};
        // Records must lie back to back in topic order, starting right after the tables. With 4
        // contexts and 3 topics, the first record must sit at 24 + 16 + 24 = 64, and each later
        // one at the previous offset plus its size.
        if (e.Offset != expected || e.Size < kMinTopicSize || e.Size > kHelpMaxTopicSize) return false;
        expected += e.Size;
        topics_.push_back(e);
    }
    // The records must end exactly at the file size, so every byte of the file lies in a region
    // that a CRC covers.
    if (expected != fileSize) return false;
    status_ = hsOk;
    return true;
}

std::vector<uint16_t> THelpFile::IndexContexts() const
{
    std::vector<uint16_t> contexts;
    contexts.reserve(index_.size());
    for (const TIndexEntry& e : index_) contexts.push_back(e.Context);
    return contexts;
}

std::unique_ptr<THelpTopic> THelpFile::GetTopic(uint16_t context)
{
    auto it = std::lower_bound(index_.begin(), index_.end(), context,
                               [](const TIndexEntry& e, uint16_t c) { return e.Context < c; });
    if (context != 0 && it != index_.end() && it->Context == context) return ReadTopic(it->Topic);

    auto topic = std::make_unique<THelpTopic>();
    topic->AddParagraph(kNoHelpText, true);
    // Since index_ is sorted, context 1 exists exactly when it is the first entry.
    const bool hasIndex = !index_.empty() && index_.front().Context == 1;
    if (hasIndex && context != 1) {
        topic->AddParagraph("", false);
        const std::string see = kSeeIndexText;
        topic->AddParagraph(see, true);
        // The reference marks the word in the third paragraph and leads to context 1. In this text
        // that is offset 11, length 5.
        const int offset = static_cast<int>(see.rfind(kSeeIndexRef));
        topic->AddCrossRef({2, offset, static_cast<int>(std::strlen(kSeeIndexRef)), 1});
    }
    return topic;
}

std::unique_ptr<THelpTopic> THelpFile::ReadTopic(int number)
{
    auto topic = std::make_unique<THelpTopic>();
    const TTopicEntry& entry = topics_[static_cast<size_t>(number)];
    std::string record(entry.Size, '\0');
    // Clears an error left by an earlier read, so one bad topic does not make every later one
    // fail. The second Reset below does the same after a failed read.
    stream_->Reset();
    stream_->Seek(entry.Offset);
    stream_->Read(record.data(), record.size());
    // A short or failed read gives a topic holding only the damage note.
    if (stream_->Status != stOk) {
        stream_->Reset();
        AddDamageNote(*topic);
        return topic;
    }

    TRecordReader in(record);
    bool intact = true;
    uint16_t paragraphCount = 0;
    uint16_t refCount = 0;
    // intact turns false at the first field that fails to read or breaks a limit. Parsing stops
    // there, but the paragraphs and references already added stay, so the viewer shows what was
    // readable.
    if (!in.Get16(paragraphCount) || !in.Get16(refCount) || paragraphCount < 1 ||
        paragraphCount > kHelpMaxParagraphs || refCount > kHelpMaxCrossRefs)
        intact = false;

    for (int i = 0; intact && i < paragraphCount; ++i) {
        uint8_t flags = 0;
        uint16_t len = 0;
        std::string text;
        // Only bit 0 (wrap) may be set. Any other bit counts as damage.
        if (!in.Get8(flags) || (flags & ~1u) != 0 || !in.Get16(len) || len > kHelpMaxParagraphLength ||
            !in.GetText(len, text)) {
            intact = false;
            break;
        }
        topic->AddParagraph(std::move(text), (flags & 1) != 0);
    }
    for (int i = 0; intact && i < refCount; ++i) {
        uint16_t paragraph = 0, offset = 0, length = 0, ref = 0;
        // A reference that AddCrossRef refuses stops the reading of the references after it.
        if (!in.Get16(paragraph) || !in.Get16(offset) || !in.Get16(length) || !in.Get16(ref) ||
            !topic->AddCrossRef({paragraph, offset, length, ref}))
            intact = false;
    }
    if (intact) {
        const size_t body = in.Pos();
        // Exactly four bytes must remain after the body, and they must hold the CRC-32 of
        // everything before them. A record that parses but has trailing bytes or a changed letter
        // is caught here.
        if (in.Left() != 4 ||
            HelpFileCrc32(record.data(), body) != Get32(reinterpret_cast<const uint8_t*>(record.data()) + body))
            intact = false;
    }
    if (!intact) AddDamageNote(*topic);
    return topic;
}

// ---------------------------------------------------------------------------------------
// Writing

namespace {

// Returns false with the reason in error when a limit is broken; out may then hold a partial
// record.
bool EncodeTopic(const THelpTopic& topic, std::string& out, std::string& error)
{
    const auto& paragraphs = topic.Paragraphs();
    const auto& refs = topic.CrossRefs();
    if (paragraphs.empty()) {
        error = "a topic has no paragraphs";
        return false;
    }
    if (paragraphs.size() > kHelpMaxParagraphs) {
        error = "a topic has more than " + std::to_string(kHelpMaxParagraphs) + " paragraphs";
        return false;
    }
    if (refs.size() > kHelpMaxCrossRefs) {
        error = "a topic has more than " + std::to_string(kHelpMaxCrossRefs) + " cross references";
        return false;
    }
    out.clear();
    Put16(out, static_cast<uint16_t>(paragraphs.size()));
    Put16(out, static_cast<uint16_t>(refs.size()));
    for (const THelpParagraph& p : paragraphs) {
        if (p.Text.size() > kHelpMaxParagraphLength) {
            error = "a paragraph is longer than " + std::to_string(kHelpMaxParagraphLength) + " bytes";
            return false;
        }
        // The flag byte is 1 or 0, the only values ReadTopic accepts.
        out.push_back(p.Wrap ? 1 : 0);
        Put16(out, static_cast<uint16_t>(p.Text.size()));
        out += p.Text;
    }
    // THelpTopic keeps its references inside their paragraphs and in order.
    for (const THelpCrossRef& r : refs) {
        Put16(out, static_cast<uint16_t>(r.Paragraph));
        Put16(out, static_cast<uint16_t>(r.Offset));
        Put16(out, static_cast<uint16_t>(r.Length));
        Put16(out, r.Ref);
    }
    // The CRC covers both counts and all paragraphs and references, matching the final check in
    // ReadTopic.
    Put32(out, HelpFileCrc32(out.data(), out.size()));
    // Checked after the CRC is appended, so the limit applies to the whole record, the same size
    // that ReadTopic reads from the topic table.
    if (out.size() > kHelpMaxTopicSize) {
        error = "a topic is larger than " + std::to_string(kHelpMaxTopicSize) + " bytes";
        return false;
    }
    return true;
}

}  // namespace

bool WriteHelpFile(TStream& out, const std::vector<THelpFileEntry>& topics, std::string& error)
{
    if (topics.empty() || topics.size() > kHelpMaxTopics) {
        error = "a help file holds 1 to " + std::to_string(kHelpMaxTopics) + " topics";
        return false;
    }
    std::vector<std::pair<uint16_t, uint16_t>> index;  // context, topic
    // Each context becomes a (context, topic number) pair. Sorting orders the pairs by context, so
    // equal contexts end up adjacent and one pass finds any duplicate.
    for (size_t t = 0; t < topics.size(); ++t)
        for (uint16_t c : topics[t].Contexts) {
            if (c == 0) {
                error = "help context 0 means no context and cannot have a topic";
                return false;
            }
            index.emplace_back(c, static_cast<uint16_t>(t));
        }
    std::sort(index.begin(), index.end());
    for (size_t i = 1; i < index.size(); ++i)
        if (index[i].first == index[i - 1].first) {
            error = "help context " + std::to_string(index[i].first) + " is given to two topics";
            return false;
        }
    if (index.size() > kHelpMaxContexts) {
        error = "a help file holds at most " + std::to_string(kHelpMaxContexts) + " contexts";
        return false;
    }

    // All records are encoded first, because the topic table needs their sizes before the header
    // and tables can be built.
    std::vector<std::string> records(topics.size());
    for (size_t t = 0; t < topics.size(); ++t)
        if (!EncodeTopic(topics[t].Topic, records[t], error)) return false;

    std::string tables;
    for (const auto& [context, topic] : index) {
        Put16(tables, context);
        Put16(tables, topic);
    }
    // This starts at the same first offset that ReadHeader expects. After the loop, offset is the
    // full file size, which goes into the header.
    uint64_t offset = kHeaderSize + index.size() * kIndexEntrySize + topics.size() * kTableEntrySize;
    for (const std::string& r : records) {
        Put32(tables, static_cast<uint32_t>(offset));
        Put32(tables, static_cast<uint32_t>(r.size()));
        offset += r.size();
    }
    if (offset > kHelpMaxFileSize) {
        error = "the help file would be larger than " + std::to_string(kHelpMaxFileSize) + " bytes";
        return false;
    }

    // The header fields follow in the order ReadHeader reads them: magic, version, topic count,
    // context count, a zero field, then the file size.
    std::string file(kMagic, sizeof kMagic);
    Put16(file, kVersion);
    Put16(file, static_cast<uint16_t>(topics.size()));
    Put16(file, static_cast<uint16_t>(index.size()));
    Put16(file, 0);
    Put32(file, static_cast<uint32_t>(offset));
    // A chained CRC over the 20 header bytes so far and the tables; it becomes bytes 20 to 23.
    uint32_t crc = HelpFileCrc32(file.data(), file.size());
    crc = HelpFileCrc32(tables.data(), tables.size(), crc);
    Put32(file, crc);
    file += tables;
    for (const std::string& r : records) file += r;

    // The whole file goes out in one Write, and a failure shows only afterwards in Status, so part
    // of a file may already be in the stream.
    out.Write(file.data(), file.size());
    out.Flush();
    if (out.Status != stOk) {
        error = "the help file could not be written (error " + std::to_string(out.ErrorInfo) + ")";
        return false;
    }
    return true;
}
