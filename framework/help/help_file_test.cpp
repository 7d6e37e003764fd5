#include "framework/help/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "framework/help/help_compiler.h"

namespace {

THelpTopic MakeTopic(std::vector<THelpParagraph> paragraphs, std::vector<THelpCrossRef> refs)
{
    THelpTopic t;
    for (auto& p : paragraphs) t.AddParagraph(p.Text, p.Wrap);
    for (auto& r : refs) EXPECT_TRUE(t.AddCrossRef(r));
    return t;
}

// Three topics; the second serves two contexts.
std::vector<THelpFileEntry> SampleTopics()
{
    std::vector<THelpFileEntry> e;
    e.push_back({{1}, MakeTopic({{"Index der Hilfe: Datei \x94" "ffnen, Suchen.", true}},
                                {{0, 17, 12, 27}, {0, 31, 6, 73}})});
    e.push_back({{28, 27}, MakeTopic({{"\x99" "ffnet eine Datei.", true}, {"", false}, {"  F3  \x99" "ffnen", false}},
                                     {{2, 0, 4, 1}})});
    e.push_back({{73}, MakeTopic({{"Sucht Text.", true}}, {})});
    return e;
}

std::string Compiled(const std::vector<THelpFileEntry>& topics)
{
    TMemoryStream out;
    std::string error;
    EXPECT_TRUE(WriteHelpFile(out, topics, error)) << error;
    return out.Bytes();
}

std::unique_ptr<THelpFile> Open(const std::string& bytes)
{
    return std::make_unique<THelpFile>(std::make_unique<TMemoryStream>(bytes));
}

// A read-only stream on the first bytes of a string, without copying them.
class TPrefixStream : public TStream {
public:
    TPrefixStream(const std::string& data, size_t length) : data_(data.data(), length) {}
    void Read(void* buf, size_t n) override
    {
        const size_t take = Status != stOk || pos_ >= data_.size() ? 0 : std::min(n, data_.size() - pos_);
        std::memcpy(buf, data_.data() + pos_, take);
        std::memset(static_cast<char*>(buf) + take, 0, n - take);
        pos_ += take;
        if (take < n) Error(stReadError, 0);
    }
    void Write(const void*, size_t) override { Error(stWriteError, 0); }
    void Seek(int64_t pos) override { pos_ = static_cast<size_t>(pos); }
    int64_t GetPos() override { return static_cast<int64_t>(pos_); }
    int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }
    void Truncate() override { Error(stWriteError, 0); }

private:
    std::string_view data_;
    size_t pos_ = 0;
};

std::string RealHelpFile()
{
    static const std::string bytes = [] {
        std::ifstream in(std::string(KLX_SOURCE_DIR) + "/help/klxhelp.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        THelpCompiler c;
        if (!c.Compile(s.str(), "klxhelp.txt")) return std::string();
        TMemoryStream out;
        if (!c.Write(out)) return std::string();
        return out.Bytes();
    }();
    return bytes;
}

uint32_t Get32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
    return v;
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// Puts right every checksum of a file whose layout still holds, so that damage in the
// sizes and counts reaches the structural checks instead of the checksum check.
void RepairChecksums(std::string& f)
{
    if (f.size() < 24) return;
    const size_t topics = static_cast<uint8_t>(f[10]) | static_cast<uint8_t>(f[11]) << 8;
    const size_t contexts = static_cast<uint8_t>(f[12]) | static_cast<uint8_t>(f[13]) << 8;
    const size_t tablesEnd = 24 + contexts * 4 + topics * 8;
    if (tablesEnd > f.size()) return;
    uint32_t crc = HelpFileCrc32(f.data(), 20);
    crc = HelpFileCrc32(f.data() + 24, tablesEnd - 24, crc);
    Put32(f, 20, crc);
    for (size_t t = 0; t < topics; ++t) {
        const size_t at = 24 + contexts * 4 + t * 8;
        const uint64_t offset = Get32(f, at), size = Get32(f, at + 4);
        if (size < 4 || offset + size > f.size()) continue;
        Put32(f, offset + size - 4, HelpFileCrc32(f.data() + offset, size - 4));
    }
}

// What a viewer does with a topic: lay it out at some widths and place its references.
// Checks that every reference lies on a line of the text.
void Exercise(THelpTopic& topic, std::mt19937& rng)
{
    for (int width : {1, 7, static_cast<int>(rng() % 120)}) {
        const int lines = topic.NumLines(width);
        ASSERT_GE(lines, static_cast<int>(topic.Paragraphs().size()));
        topic.SetWidth(width);
        for (int i = 0; i < topic.GetNumCrossRefs(); ++i) {
            TPoint loc;
            int length;
            uint16_t ref;
            topic.GetCrossRef(i, loc, length, ref);
            ASSERT_GE(loc.Y, 0);
            ASSERT_LT(loc.Y, lines);
            ASSERT_GE(loc.X, 0);
            ASSERT_GE(length, 0);
            ASSERT_LE(loc.X + length, static_cast<int>(topic.GetLine(loc.Y, width).size()));
        }
    }
}

TEST(HelpFile, WrittenTopicsReadBackPerContext)
{
    const auto topics = SampleTopics();
    auto file = Open(Compiled(topics));
    ASSERT_EQ(file->Status(), hsOk);
    EXPECT_EQ(file->IndexContexts(), (std::vector<uint16_t>{1, 27, 28, 73}));
    EXPECT_EQ(*file->GetTopic(1), topics[0].Topic);
    EXPECT_EQ(*file->GetTopic(27), topics[1].Topic);
    EXPECT_EQ(*file->GetTopic(28), topics[1].Topic);
    EXPECT_EQ(*file->GetTopic(73), topics[2].Topic);
    EXPECT_FALSE(file->GetTopic(73)->IsDamaged());
}

TEST(HelpFile, MissingContextGivesANoHelpTopicLinkingTheIndex)
{
    auto file = Open(Compiled(SampleTopics()));
    for (uint16_t context : {uint16_t{0}, uint16_t{2}, uint16_t{65535}}) {
        SCOPED_TRACE(context);
        auto t = file->GetTopic(context);
        ASSERT_FALSE(t->Paragraphs().empty());
        EXPECT_EQ(t->Paragraphs()[0].Text, "F\x81r dieses Thema ist leider keine Hilfe vorhanden.");
        EXPECT_FALSE(t->IsDamaged());
        ASSERT_EQ(t->GetNumCrossRefs(), 1);
        EXPECT_EQ(t->CrossRefs()[0].Ref, 1);
    }
    // Without an index topic there is nothing to link to.
    auto noIndex = SampleTopics();
    noIndex.erase(noIndex.begin());
    auto t = Open(Compiled(noIndex))->GetTopic(5);
    EXPECT_EQ(t->GetNumCrossRefs(), 0);
}

TEST(HelpFile, WriterRefusesWhatTheFormatCannotHold)
{
    const struct {
        const char* why;
        std::vector<THelpFileEntry> topics;
        const char* error;
    } cases[] = {
        {"no topics", {}, "1 to 4096 topics"},
        {"context 0", {{{0}, MakeTopic({{"x", true}}, {})}}, "context 0"},
        {"context twice", {{{5}, MakeTopic({{"x", true}}, {})}, {{5}, MakeTopic({{"y", true}}, {})}}, "context 5"},
        {"empty topic", {{{5}, THelpTopic()}}, "no paragraphs"},
        {"long paragraph", {{{5}, MakeTopic({{std::string(16385, 'a'), true}}, {})}}, "longer than 16384"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TMemoryStream out;
        std::string error;
        EXPECT_FALSE(WriteHelpFile(out, c.topics, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    TMemoryStream full(100);
    std::string error;
    EXPECT_FALSE(WriteHelpFile(full, SampleTopics(), error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
}

TEST(HelpFile, RejectsFilesThatAreMissingForeignOrDamaged)
{
    const std::string good = Compiled(SampleTopics());
    EXPECT_EQ(THelpFile(nullptr).Status(), hsMissing);
    EXPECT_EQ(THelpFile(std::make_unique<TDosStream>("/nicht/vorhanden/KLXHELP.HLP", stOpenRead)).Status(),
              hsMissing);

    std::string wrongVersion = good;
    wrongVersion[8] = 2;
    std::string moreBytes = good + "x";
    std::string badHeaderCrc = good;
    badHeaderCrc[21] ^= 0x40;
    const struct {
        const char* why;
        std::string bytes;
        int status;
    } cases[] = {
        {"empty", "", hsNotHelpFile},
        {"text file", "Dies ist keine Hilfedatei, sondern Text.", hsNotHelpFile},
        {"wrong version", wrongVersion, hsNotHelpFile},
        {"only the magic", good.substr(0, 8), hsDamaged},
        {"cut in the header", good.substr(0, 20), hsDamaged},
        {"cut in a topic", good.substr(0, good.size() - 1), hsDamaged},
        {"bytes appended", moreBytes, hsDamaged},
        {"header checksum", badHeaderCrc, hsDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto file = Open(c.bytes);
        EXPECT_EQ(file->Status(), c.status);
        EXPECT_TRUE(file->IndexContexts().empty());
        // A rejected file still answers, with the no-help topic.
        EXPECT_FALSE(file->GetTopic(1)->Paragraphs().empty());
    }
}

TEST(HelpFile, DamagedTopicShowsWhatIsReadableAndSaysSo)
{
    const auto topics = SampleTopics();
    const std::string good = Compiled(topics);
    // Topic 1 (contexts 27, 28) starts right after the tables: 24 + 4*4 + 3*8, plus the
    // record of topic 0.
    const size_t table = 24 + 4 * 4;
    const size_t topic1 = Get32(good, table + 8);
    const size_t topic1Size = Get32(good, table + 12);

    // A changed letter: the structure holds, the checksum does not.
    std::string flipped = good;
    flipped[topic1 + 4 + 3] ^= 0x20;  // first letter of the first paragraph
    auto file = Open(flipped);
    ASSERT_EQ(file->Status(), hsOk);
    auto t = file->GetTopic(27);
    EXPECT_TRUE(t->IsDamaged());
    ASSERT_EQ(t->Paragraphs().size(), 5u);  // all three, an empty line, the note
    EXPECT_EQ(t->Paragraphs()[1], topics[1].Topic.Paragraphs()[1]);
    EXPECT_NE(t->Paragraphs()[4].Text.find("besch\x84" "digt"), std::string::npos);
    EXPECT_EQ(t->CrossRefs(), topics[1].Topic.CrossRefs());
    EXPECT_EQ(*file->GetTopic(73), topics[2].Topic);  // the others are untouched

    // A length that runs past the record: the paragraphs before it survive.
    std::string cut = good;
    const size_t secondLength = topic1 + 4 + 3 + topics[1].Topic.Paragraphs()[0].Text.size() + 1;
    cut[secondLength] = '\x7F';
    RepairChecksums(cut);
    file = Open(cut);
    ASSERT_EQ(file->Status(), hsOk);
    t = file->GetTopic(28);
    EXPECT_TRUE(t->IsDamaged());
    ASSERT_EQ(t->Paragraphs().size(), 3u);  // the first paragraph, an empty line, the note
    EXPECT_EQ(t->Paragraphs()[0], topics[1].Topic.Paragraphs()[0]);
    EXPECT_EQ(t->GetNumCrossRefs(), 0);

    // A reference pointing outside its paragraph is dropped, the text stays.
    std::string badRef = good;
    badRef[topic1 + topic1Size - 4 - 8 + 2] = '\x50';  // offset of the only reference
    RepairChecksums(badRef);
    t = Open(badRef)->GetTopic(27);
    EXPECT_TRUE(t->IsDamaged());
    EXPECT_EQ(t->GetNumCrossRefs(), 0);
    EXPECT_EQ(t->Paragraphs()[2], topics[1].Topic.Paragraphs()[2]);
}

TEST(HelpFile, EveryTruncationOfTheRealFileIsRejected)
{
    const std::string real = RealHelpFile();
    ASSERT_GT(real.size(), 1000u) << "help/klxhelp.txt does not compile";
    ASSERT_EQ(Open(real)->Status(), hsOk);
    for (size_t len = 0; len < real.size(); ++len) {
        THelpFile file(std::make_unique<TPrefixStream>(real, len));
        ASSERT_NE(file.Status(), hsOk) << "length " << len;
    }
}

// Random damage of three kinds, for a few seconds: random bytes, byte flips in the real
// file, and flips whose checksums are then repaired so that they meet the structural
// checks. The reader must never crash (the sanitizer build watches that), must lay out
// whatever it accepts consistently, and must notice every change of a checksummed file.
// KLX_FUZZ_SECONDS sets the time, KLX_FUZZ_SEED the seed of a run to repeat.
TEST(HelpFile, FuzzedFilesAreRejectedOrReadSafely)
{
    const std::string real = RealHelpFile();
    ASSERT_FALSE(real.empty()) << "help/klxhelp.txt does not compile";
    const char* secondsEnv = std::getenv("KLX_FUZZ_SECONDS");
    const char* seedEnv = std::getenv("KLX_FUZZ_SEED");
    const double seconds = secondsEnv ? std::atof(secondsEnv) : 3.0;
    const uint32_t seed = seedEnv ? static_cast<uint32_t>(std::strtoul(seedEnv, nullptr, 10)) : std::random_device{}();
    SCOPED_TRACE("KLX_FUZZ_SEED=" + std::to_string(seed));

    std::mt19937 rng(seed);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int runs = 0, accepted = 0, damagedTopics = 0;
    // At least two hundred runs however slow the machine, then as many as the time allows.
    while (runs < 200 || std::chrono::steady_clock::now() < until) {
        ++runs;
        const int kind = static_cast<int>(rng() % 3);
        std::string bytes;
        if (kind == 0) {
            bytes.resize(rng() % 200);
            for (char& c : bytes) c = static_cast<char>(rng());
            if (rng() % 2 && bytes.size() >= 8) bytes.replace(0, 8, real.substr(0, 8));
        } else {
            bytes = real;
            const int flips = 1 + static_cast<int>(rng() % 8);
            for (int i = 0; i < flips; ++i) bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
            if (kind == 2) RepairChecksums(bytes);
        }
        auto file = Open(bytes);
        if (file->Status() != hsOk) continue;
        ++accepted;
        bool anyDamaged = false;
        auto contexts = file->IndexContexts();
        for (int i = 0; i < 3; ++i) contexts.push_back(static_cast<uint16_t>(rng()));
        for (uint16_t context : contexts) {
            auto topic = file->GetTopic(context);
            ASSERT_NE(topic, nullptr);
            anyDamaged |= topic->IsDamaged();
            // Laying out is the costly part: damaged topics always, a few others.
            if (!topic->IsDamaged() && rng() % 16 != 0) continue;
            Exercise(*topic, rng);
            if (::testing::Test::HasFatalFailure()) {
                ADD_FAILURE() << "run " << runs << ", context " << context;
                return;
            }
        }
        damagedTopics += anyDamaged;
        // Without repaired checksums no change may pass unnoticed.
        if (kind == 1 && bytes != real) {
            ASSERT_TRUE(anyDamaged) << "run " << runs << ": a changed file was read as sound";
        }
    }
    RecordProperty("runs", runs);
    EXPECT_GT(accepted, 0);  // damage inside topics must reach the topic reader
    EXPECT_GT(damagedTopics, 0);
}

}  // namespace
