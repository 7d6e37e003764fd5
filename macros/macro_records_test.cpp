// The 12- and 55-byte records of the macro files, byte for byte, and what a damaged record
// turns into.
#include "macros/macro_records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "framework/core/keys.h"

namespace {

// Spaced uppercase hex of all 12 bytes, so that a whole record can be compared with one expected
// string.
std::string Hex(const TMacroEventRecord& r)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t b : r.Bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Copies the given bytes to the front of the record; bytes not given stay zero from Bytes{}.
TMacroEventRecord Record(std::initializer_list<uint8_t> bytes)
{
    TMacroEventRecord r;
    std::copy(bytes.begin(), bytes.end(), r.Bytes.begin());
    return r;
}

TEST(MacroEventRecord, BytesOfKeyMouseAndCommandEvents)
{
    int info = 0;
    TEvent command = TEvent::Message(evCommand, 0x0102, &info);
    // The overwritten InfoLong is what must reach bytes 4-7 as 44 33 22 11.
    command.InfoLong = 0x11223344;
    TEvent broadcast = TEvent::Message(evBroadcast, 52);
    // Only Shift, Ctrl and Alt of the shift state are kept; the lock states are not.
    const struct {
        TEvent Event;
        const char* Bytes;
    } cases[] = {
        {TEvent::Key(kbEsc), "10 00 1B 01 00 00 00 00 00 00 00 00"},
        {TEvent::Key(kbRight, kbLeftShift | kbCtrlShift | kbNumState), "10 00 00 4D 06 00 00 00 00 00 00 00"},
        {TEvent::Mouse(evMouseDown, {79, 24}, mbLeftButton, true), "01 00 01 01 00 00 00 00 4F 00 18 00"},
        {TEvent::Mouse(evMouseUp, {3, 2}, 0, false, kbRightShift), "02 00 00 00 01 00 00 00 03 00 02 00"},
        {TEvent::Mouse(evMouseMove, {-1, -2}, mbRightButton), "04 00 02 00 00 00 00 00 FF FF FE FF"},
        {TEvent::Mouse(evMouseAuto, {300, 1}), "08 00 01 00 00 00 00 00 2C 01 01 00"},
        {TEvent::MouseWheel({5, 7}, mwDown, kbCtrlShift), "20 00 02 00 04 00 00 00 05 00 07 00"},
        // The number is written, never the pointer.
        {command, "00 01 02 01 44 33 22 11 00 00 00 00"},
        {broadcast, "00 02 34 00 00 00 00 00 00 00 00 00"},
        {TEvent{}, "00 00 00 00 00 00 00 00 00 00 00 00"},
    };
    // On failure the case's expected string is printed, which names the case; for example, the
    // evMouseAuto case shows X 300 as 2C 01, and the move case shows -1 as FF FF.
    for (const auto& c : cases) EXPECT_EQ(Hex(EventToRecord(c.Event)), c.Bytes) << c.Bytes;
}

TEST(MacroEventRecord, PlayedEventsAreTheRecordedOnesWithInfoZero)
{
    // A round trip through the record keeps the key code and both kept shift bits.
    const TEvent key = RecordToEvent(EventToRecord(TEvent::Key(kbCtrlLeft, kbLeftShift | kbCtrlShift)));
    EXPECT_EQ(key.What, evKeyDown);
    EXPECT_EQ(key.KeyCode, kbCtrlLeft);
    EXPECT_EQ(key.ShiftState, kbLeftShift | kbCtrlShift);

    // Bytes 6-7 (AA BB) lie outside every field a mouse record reads. Bytes 4-5 (02 00) must read
    // back as kbLeftShift, and FE FF and 10 00 as (-2, 16).
    const TEvent mouse = RecordToEvent(Record({0x01, 0x00, 0x01, 0x01, 0x02, 0x00, 0xAA, 0xBB, 0xFE, 0xFF, 0x10, 0x00}));
    EXPECT_EQ(mouse.What, evMouseDown);
    EXPECT_EQ(mouse.Buttons, mbLeftButton);
    EXPECT_TRUE(mouse.Double);
    EXPECT_EQ(mouse.ShiftState, kbLeftShift);
    EXPECT_EQ(mouse.Where, (TPoint{-2, 16}));

    const TEvent wheel = RecordToEvent(EventToRecord(TEvent::MouseWheel({40, 12}, mwUp, kbLeftShift)));
    EXPECT_EQ(wheel.What, evMouseWheel);
    EXPECT_EQ(wheel.Wheel, mwUp);
    EXPECT_EQ(wheel.Where, (TPoint{40, 12}));
    EXPECT_EQ(wheel.ShiftState, kbLeftShift);

    // A command's stored info, whatever it is, never comes back.
    for (uint16_t what : {evCommand, evBroadcast}) {
        // The info bytes and the trailing FF bytes are filled on purpose; the decoded event must
        // still carry a null InfoPtr and an InfoLong of 0.
        const TEvent e = RecordToEvent(Record({static_cast<uint8_t>(what), static_cast<uint8_t>(what >> 8), 0x7F, 0x00,
                                               0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(e.What, what);
        EXPECT_EQ(e.Command, 0x7F);
        EXPECT_EQ(e.InfoPtr, nullptr);
        EXPECT_EQ(e.InfoLong, 0);
    }
}

TEST(MacroEventRecord, ADamagedRecordGivesAKnownEventOrNone)
{
    // The fixed seed makes the 200000 records the same on every run, so that any failure repeats.
    std::mt19937 random(14);
    for (int i = 0; i < 200000; ++i) {
        TMacroEventRecord r;
        for (uint8_t& b : r.Bytes) b = static_cast<uint8_t>(random());
        // Half of them with a known class, so that every branch sees damage.
        if (i % 2 == 0) {
            static const uint16_t classes[] = {evMouseDown, evMouseUp,   evMouseMove, evMouseAuto,
                                               evMouseWheel, evKeyDown, evCommand,   evBroadcast};
            const uint16_t what = classes[random() % 8];
            r.Bytes[0] = static_cast<uint8_t>(what);
            r.Bytes[1] = static_cast<uint8_t>(what >> 8);
        }
        const TEvent e = RecordToEvent(r);
        // The class the record holds; a decoded class other than evNothing must equal it, so the
        // decoder never turns one class into another.
        const uint16_t stored = static_cast<uint16_t>(r.Bytes[0] | (r.Bytes[1] << 8));
        // Any decoded class outside the eight known ones and evNothing fails the test.
        switch (e.What) {
        case evNothing:
            break;
        case evMouseDown: case evMouseUp: case evMouseMove: case evMouseAuto: case evKeyDown:
        case evCommand: case evBroadcast:
            ASSERT_EQ(e.What, stored);
            break;
        case evMouseWheel:
            ASSERT_EQ(e.What, stored);
            ASSERT_TRUE(e.Wheel == mwUp || e.Wheel == mwDown) << Hex(r);
            break;
        default:
            FAIL() << "event class " << e.What << " from " << Hex(r);
        }
        ASSERT_EQ(e.InfoPtr, nullptr) << Hex(r);
        ASSERT_EQ(e.InfoLong, 0) << Hex(r);
        // Whatever the random shift bytes hold, only the Shift, Ctrl and Alt bits may survive.
        ASSERT_EQ(e.ShiftState & ~(kbShift | kbCtrlShift | kbAltShift), 0) << Hex(r);
    }
    // Neither 0x0003 nor 0x0400 matches any class RecordToEvent tests for, so both give an empty
    // event.
    EXPECT_EQ(RecordToEvent(Record({0x03, 0x00, 0x01})).What, evNothing);
    EXPECT_EQ(RecordToEvent(Record({0x00, 0x04, 0x01})).What, evNothing);
}

TEST(MacroIndexRecord, BytesOfARecord)
{
    // 0x1234 is written as 34 12 and -2 as FE FF; the name bytes 9 to 50 stay zero.
    const TMacroIndexBytes b = IndexToBytes({"MY_MACRO", 0x1234, -2});
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 9), "MY_MACRO");
    for (size_t i = 9; i < 51; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[51], 0x34);
    EXPECT_EQ(b[52], 0x12);
    EXPECT_EQ(b[53], 0xFE);
    EXPECT_EQ(b[54], 0xFF);

    // Reading the bytes back restores the name and the signed Start and Count.
    const TMacroIndexRecord r = IndexFromBytes(b);
    EXPECT_EQ(r.Name, "MY_MACRO");
    EXPECT_EQ(r.Start, 0x1234);
    EXPECT_EQ(r.Count, -2);
}

TEST(MacroIndexRecord, NameLengthsOutsideOneToFifty)
{
    // Written: a longer name is cut to the 50 characters the record holds.
    const std::string longName(60, 'N');
    // The 60-character name is cut, so the length byte reads 50 and only 50 N's come back.
    const TMacroIndexBytes b = IndexToBytes({longName, 1, 2});
    EXPECT_EQ(b[0], 50);
    EXPECT_EQ(IndexFromBytes(b).Name, std::string(50, 'N'));

    // Read: a damaged length byte.
    TMacroIndexBytes damaged{};
    damaged.fill('x');
    damaged[0] = 0;
    // A length byte of 0 gives an empty name, although the name field holds x's.
    EXPECT_EQ(IndexFromBytes(damaged).Name, "");
    damaged[0] = 255;
    // A length of 255 and a length of 51 are both capped at 50 bytes of the name field.
    EXPECT_EQ(IndexFromBytes(damaged).Name, std::string(50, 'x'));
    damaged[0] = 51;
    EXPECT_EQ(IndexFromBytes(damaged).Name.size(), 50u);
}

}  // namespace
