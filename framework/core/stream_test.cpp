/*
 * Tests for the stream family. The TMemoryStream tests pin down the byte layout and the error
 * rules, because it then serves as the reference. The file tests check open modes and errors on
 * TDosStream and TBufStream. A long random run compares a small-buffered TBufStream against a
 * TMemoryStream byte for byte. The last test checks that stRegularOnly refuses links, FIFOs and
 * directories without changing them.
 */
#include "framework/core/stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/testing/temp_directory.h"

namespace {

namespace fs = std::filesystem;

class StreamFileTest : public ::testing::Test {
protected:
    // File names given to streams are code page 850; the test directory is plain ASCII.
    std::string Name(const std::string& leaf) const { return dir_ / leaf; }

    TTempDirectory dir_;
};

TEST(MemoryStream, IntegersAreLittleEndianAndReadBack)
{
    TMemoryStream s;
    s.WriteByte(0xAB);
    s.WriteWord(0x1234);
    s.WriteInteger(-2);
    s.WriteLong(0xA1B2C3D4);
    s.WriteLongint(-70000);
    // Each value is laid down lowest byte first, for example 0x1234 as 34 12 and -2 as FE FF, for
    // 1+2+2+4+4 = 13 bytes in all.
    EXPECT_EQ(s.Bytes(), std::string("\xAB\x34\x12\xFE\xFF\xD4\xC3\xB2\xA1\x90\xEE\xFE\xFF", 13));

    s.Seek(0);
    EXPECT_EQ(s.ReadByte(), 0xAB);
    EXPECT_EQ(s.ReadWord(), 0x1234);
    EXPECT_EQ(s.ReadInteger(), -2);
    EXPECT_EQ(s.ReadLong(), 0xA1B2C3D4u);
    EXPECT_EQ(s.ReadLongint(), -70000);
    EXPECT_EQ(s.Status, stOk);
    EXPECT_EQ(s.GetPos(), 13);
}

TEST(MemoryStream, StringsCarryALengthByteAndAreCutAt255)
{
    TMemoryStream s;
    s.WriteStr("\x84rger");
    s.WriteStr("");
    s.WriteStr(std::string(300, 'x'));
    EXPECT_EQ(s.Bytes().substr(0, 7), std::string("\x05\x84rger\x00", 7));
    // The first string takes 6 bytes (length byte plus five), the empty string takes 1, and the
    // 300-byte string is cut to a length byte plus 255.
    EXPECT_EQ(s.GetSize(), 6 + 1 + 256);

    s.Seek(0);
    EXPECT_EQ(s.ReadStr(), "\x84rger");
    EXPECT_EQ(s.ReadStr(), "");
    EXPECT_EQ(s.ReadStr(), std::string(255, 'x'));
    EXPECT_EQ(s.Status, stOk);
}

TEST(MemoryStream, ReadPastTheEndFailsAndTheErrorSticksUntilReset)
{
    TMemoryStream s(std::string_view("abc"));
    char buf[5] = {'?', '?', '?', '?', '?'};
    s.Read(buf, 5);
    EXPECT_EQ(s.Status, stReadError);
    EXPECT_EQ(std::string(buf, 5), std::string("abc\0\0", 5));  // the rest zero-filled

    // Everything is ignored while the error stands; reads deliver zeros.
    s.Seek(0);
    EXPECT_EQ(s.ReadByte(), 0);
    s.Write("zz", 2);
    EXPECT_EQ(s.Bytes(), "abc");
    // GetPos reports -1 because the read error still stands.
    EXPECT_EQ(s.GetPos(), -1);
    EXPECT_EQ(s.ReadStr(), "");

    s.Reset();
    s.Seek(1);
    EXPECT_EQ(s.ReadByte(), 'b');
    EXPECT_EQ(s.Status, stOk);
}

TEST(MemoryStream, FirstErrorIsKept)
{
    TMemoryStream s;
    s.Seek(-1);
    EXPECT_EQ(s.Status, stError);
    // A later error with a different code and info must leave the first one in place.
    s.Error(stReadError, 5);
    EXPECT_EQ(s.Status, stError);
}

TEST(MemoryStream, WritingPastTheEndFillsTheGapAndTruncateCuts)
{
    TMemoryStream s;
    s.Seek(3);
    s.Write("x", 1);
    // Seeking to 3 on an empty stream and writing one byte fills offsets 0 to 2 with zeros.
    EXPECT_EQ(s.Bytes(), std::string("\0\0\0x", 4));
    s.Seek(2);
    s.Truncate();
    EXPECT_EQ(s.GetSize(), 2);
    s.Seek(10);
    EXPECT_EQ(s.Status, stOk);  // seeking past the end is allowed, reading there is not
    s.ReadByte();
    EXPECT_EQ(s.Status, stReadError);
}

TEST(MemoryStream, LimitActsAsAFullDisk)
{
    TMemoryStream s(4);
    s.Write("abc", 3);
    EXPECT_EQ(s.Status, stOk);
    // 3 bytes are held and 2 more would reach 5, past the limit of 4. The whole write is refused,
    // not just its last byte, as the unchanged "abc" shows.
    s.Write("de", 2);
    EXPECT_EQ(s.Status, stWriteError);
    EXPECT_EQ(s.ErrorInfo, ENOSPC);
    EXPECT_EQ(s.Bytes(), "abc");
}

TEST(MemoryStream, CopyFromMovesBytesAndStopsAtAFailure)
{
    std::string big(10000, '\0');
    // Multiplying by 7 gives neighbouring offsets different bytes, so copying from the wrong
    // offset would show up.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    TMemoryStream from(big);
    from.Seek(100);
    TMemoryStream to;
    to.CopyFrom(from, 9000);
    EXPECT_EQ(to.Bytes(), big.substr(100, 9000));

    TMemoryStream shortSource(std::string_view("abc"));
    TMemoryStream target;
    // The source holds only 3 of the 10 bytes asked for. The failed read stops the copy before
    // anything reaches the target.
    target.CopyFrom(shortSource, 10);
    EXPECT_EQ(shortSource.Status, stReadError);
    EXPECT_EQ(target.GetSize(), 0);
}

TEST_F(StreamFileTest, MissingFileAndDirectoryGiveInitError)
{
    TDosStream missing(Name("nicht-da.txt"), stOpenRead);
    EXPECT_EQ(missing.Status, stInitError);
    EXPECT_EQ(missing.ErrorInfo, ENOENT);
    // While the open error stands, the read does nothing and keeps stInitError.
    missing.ReadByte();  // harmless
    EXPECT_EQ(missing.Status, stInitError);

    // A directory is refused even without stRegularOnly.
    TBufStream dir(dir_.Path().string(), stOpenRead);
    EXPECT_EQ(dir.Status, stInitError);
    EXPECT_EQ(dir.ErrorInfo, EISDIR);

    // A value that is none of the open modes fails to open.
    TDosStream badMode(Name("x"), 0x1234);
    EXPECT_EQ(badMode.Status, stInitError);
}

TEST_F(StreamFileTest, NameIsTheSystemsName)
{
    {
        TDosStream s(Name("\xC3\xA4rger.txt"), stCreate);  // "ärger.txt"
        s.Write("ok", 2);
        ASSERT_EQ(s.Status, stOk);
    }
    EXPECT_EQ(ReadWholeFile(dir_ / "\xC3\xA4rger.txt"), "ok");
}

TEST_F(StreamFileTest, OpenModes)
{
    {
        TDosStream s(Name("f"), stCreate);
        s.Write("hello", 5);
    }
    {
        TDosStream s(Name("f"), stOpenRead);
        EXPECT_EQ(s.GetSize(), 5);
        s.Write("x", 1);
        EXPECT_EQ(s.Status, stWriteError);  // read only
        EXPECT_EQ(s.ErrorInfo, EBADF);
    }
    {
        TDosStream s(Name("f"), stOpenWrite);
        s.Seek(1);
        s.Write("EL", 2);
        EXPECT_EQ(s.Status, stOk);
        s.ReadByte();
        EXPECT_EQ(s.Status, stReadError);  // write only
    }
    {
        TDosStream s(Name("f"), stOpen);
        // Position 5 is the end of "hELlo" written in the block before, so this appends; reading
        // from 0 then gives all six bytes.
        s.Seek(5);
        s.Write("!", 1);
        s.Seek(0);
        char buf[6];
        s.Read(buf, 6);
        EXPECT_EQ(std::string(buf, 6), "hELlo!");
    }
    {
        TDosStream s(Name("f"), stCreate);  // empties an existing file
        EXPECT_EQ(s.GetSize(), 0);
    }
}

TEST_F(StreamFileTest, FileReadPastTheEndAndTruncate)
{
    // The same steps run on both file classes. The buffered one gets a 16-byte buffer.
    for (bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "TBufStream" : "TDosStream");
        const std::string name = Name(buffered ? "b" : "d");
        std::unique_ptr<TStream> s = buffered ? std::unique_ptr<TStream>(new TBufStream(name, stCreate, 16))
                                              : std::unique_ptr<TStream>(new TDosStream(name, stCreate));
        s->WriteStr("abcdef");
        s->WriteLong(42);
        // The string takes a length byte plus 6 bytes and the long takes 4, so 7 + 4 = 11.
        EXPECT_EQ(s->GetSize(), 11);
        s->Seek(3);
        s->Truncate();
        // Cutting at 3 keeps the length byte 6 and the bytes 'a' and 'b'; a fourth read byte must
        // then fail.
        EXPECT_EQ(s->GetSize(), 3);
        s->Seek(0);
        EXPECT_EQ(s->ReadByte(), 6);
        EXPECT_EQ(s->ReadWord(), 'a' | 'b' << 8);
        EXPECT_EQ(s->Status, stOk);
        s->ReadByte();
        EXPECT_EQ(s->Status, stReadError);
        // Destroying the stream writes out what a TBufStream still buffers, before the file is
        // read directly.
        s.reset();
        EXPECT_EQ(ReadWholeFile(name), "\x06" "ab");
    }
}

// The buffered stream must behave exactly like a plain byte array whatever the order of
// reads, writes, seeks and truncations, with a buffer small enough to be refilled often.
TEST_F(StreamFileTest, BufStreamMatchesMemoryModel)
{
    // The fixed seed repeats the same operation sequence on every run, so a failing op number can
    // be replayed.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string name = Name("model" + std::to_string(round));
        TMemoryStream model;
        {
            TBufStream file(name, stCreate, 16);
            for (int op = 0; op < 400; ++op) {
                // Of the values 0 to 9, four mean write, three read, two seek and one truncate.
                const int kind = static_cast<int>(rng() % 10);
                if (kind < 4) {
                    // Lengths of 0 to 39 bytes exceed the 16-byte buffer, so a single write or
                    // read can cross several refills.
                    std::string data(rng() % 40, '\0');
                    for (char& c : data) c = static_cast<char>(rng());
                    file.Write(data.data(), data.size());
                    model.Write(data.data(), data.size());
                } else if (kind < 7) {
                    const size_t n = rng() % 40;
                    std::string a(n, '\0'), b(n, '\0');
                    file.Read(a.data(), n);
                    model.Read(b.data(), n);
                    ASSERT_EQ(a, b) << "op " << op;
                    // A read past the end must fail in both streams alike. Both are then reset, so
                    // the later checks require Status to stay stOk.
                    ASSERT_EQ(file.Status, model.Status) << "op " << op;
                    file.Reset();
                    model.Reset();
                } else if (kind < 9) {
                    // Positions reach up to 19 bytes past the end, so seeks beyond the end happen
                    // and the next write must fill the gap with zeros.
                    const int64_t pos = static_cast<int64_t>(rng() % (model.GetSize() + 20));
                    file.Seek(pos);
                    model.Seek(pos);
                } else {
                    file.Truncate();
                    model.Truncate();
                }
                ASSERT_EQ(file.GetPos(), model.GetPos()) << "op " << op;
                ASSERT_EQ(file.Status, stOk) << "op " << op;
            }
            // GetSize writes out the buffer first, so the file's own size is compared.
            ASSERT_EQ(file.GetSize(), model.GetSize());
        }
        // The file stream was destroyed when the block closed, so the file on disk must equal the
        // model's bytes.
        EXPECT_EQ(ReadWholeFile(name), model.Bytes());
    }
}

// The program's own files: a link is not followed, a FIFO is not waited for, and neither
// is touched; a regular file opens and a missing one is created as in any mode.
TEST_F(StreamFileTest, RegularOnlyRefusesLinksAndFifosWithoutTouchingThem)
{
    ASSERT_TRUE(WriteWholeFile(Name("ziel"), "fremd"));
    // The link points at "ziel", a regular file. Following it would be allowed without
    // stRegularOnly.
    ASSERT_EQ(::symlink(Name("ziel").c_str(), Name("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(Name("fifo").c_str(), 0600), 0);
    fs::create_directory(dir_.Path() / "verz");
    const struct {
        const char* Name;
        uint16_t Mode;
        int Error;
    } cases[] = {{"link", stOpen, ELOOP},       {"link", stCreate, ELOOP}, {"link", stOpenRead, ELOOP},
                 {"fifo", stOpenRead, ENXIO},   {"fifo", stOpen, ENXIO},   {"fifo", stCreate, ENXIO},
                 {"verz", stOpenRead, EISDIR}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Mode));
        // Each case must be refused with the error named in its row, whatever the base mode.
        TDosStream s(Name(c.Name), c.Mode | stRegularOnly);
        EXPECT_EQ(s.Status, stInitError);
        EXPECT_EQ(s.ErrorInfo, c.Error);
    }
    // Even stCreate through the link must not have emptied the target.
    EXPECT_EQ(ReadWholeFile(Name("ziel")), "fremd");

    {
        // stRegularOnly does not stop a missing file from being created.
        TDosStream created(Name("neu"), stCreate | stRegularOnly);
        created.Write("abc", 3);
        EXPECT_EQ(created.Status, stOk);
    }
    TDosStream s(Name("neu"), stOpenRead | stRegularOnly);
    char bytes[3] = {};
    s.Read(bytes, 3);
    EXPECT_EQ(s.Status, stOk);
    EXPECT_EQ(std::string(bytes, 3), "abc");
}

}  // namespace
