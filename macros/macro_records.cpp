/*
 * Converts between events and index entries and the fixed little-endian byte records of the two
 * macro files. EventToRecord chooses which bytes to fill by event class and masks the shift state
 * down to Shift, Ctrl and Alt. RecordToEvent reads them back by the same class test, so the two
 * must agree on every offset. The index conversions lay out a length byte, a name of up to
 * kMacroNameMax bytes and two 16-bit fields, at offsets each derived from the one before. Put16
 * and Get16 do all the byte-order work.
 */
#include "macros/macro_records.h"

#include <algorithm>

#include "framework/core/keys.h"

namespace {
// The shift-state bits worth keeping: Shift (either), Ctrl and Alt.
constexpr uint16_t kKeptShiftBits = kbShift | kbCtrlShift | kbAltShift;

// The fields of an index record, each right after the one before.
constexpr size_t kIndexNameLength = 0;                      // 1 byte
constexpr size_t kIndexName = kIndexNameLength + 1;         // kMacroNameMax bytes
constexpr size_t kIndexStart = kIndexName + kMacroNameMax;  // 2 bytes
// With kMacroNameMax at 50 these give offsets 1, 51 and 53, and the assert checks that 53 + 2
// fills the 55-byte record exactly.
constexpr size_t kIndexCount = kIndexStart + 2;             // 2 bytes
static_assert(kIndexCount + 2 == kMacroIndexSize);

void Put16(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v & 0xFF);
    at[1] = static_cast<uint8_t>(v >> 8);
}

// Low half first, so 0x11223344 is written 44 33 22 11, as the command case in the tests expects.
void Put32(uint8_t* at, uint32_t v)
{
    Put16(at, static_cast<uint16_t>(v & 0xFFFF));
    Put16(at + 2, static_cast<uint16_t>(v >> 16));
}

// The bytes are promoted to int before the shift, so the high byte survives; FE FF gives 0xFFFF,
// which callers cast to int16_t (-2) where a signed value is wanted.
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }

bool IsMouseClass(uint16_t what)
{
    return what == evMouseDown || what == evMouseUp || what == evMouseMove || what == evMouseAuto;
}
}  // namespace

TMacroEventRecord EventToRecord(const TEvent& event)
{
    TMacroEventRecord r;
    uint8_t* b = r.Bytes.data();
    Put16(b, event.What);
    // Coordinates are stored as their 16-bit two's-complement pattern, so -1 becomes FF FF and
    // RecordToEvent's int16_t cast brings it back.
    if (IsMouseClass(event.What)) {
        b[2] = event.Buttons;
        b[3] = event.Double ? 1 : 0;
        Put16(b + 4, event.ShiftState & kKeptShiftBits);
        Put16(b + 8, static_cast<uint16_t>(event.Where.X));
        Put16(b + 10, static_cast<uint16_t>(event.Where.Y));
    } else if (event.What == evMouseWheel) {
        b[2] = event.Wheel;
        Put16(b + 4, event.ShiftState & kKeptShiftBits);
        Put16(b + 8, static_cast<uint16_t>(event.Where.X));
        Put16(b + 10, static_cast<uint16_t>(event.Where.Y));
    } else if (event.What == evKeyDown) {
        Put16(b + 2, event.KeyCode);
        Put16(b + 4, event.ShiftState & kKeptShiftBits);
    } else if (event.What == evCommand || event.What == evBroadcast) {
        Put16(b + 2, event.Command);
        // Bytes 4-7 take the number only; RecordToEvent never reads them back.
        Put32(b + 4, static_cast<uint32_t>(event.InfoLong));
    }
    // Any other class writes only What; the remaining bytes stay zero from the value-initialised
    // array.
    return r;
}

TEvent RecordToEvent(const TMacroEventRecord& record)
{
    const uint8_t* b = record.Bytes.data();
    const uint16_t what = Get16(b);
    TEvent e;
    if (IsMouseClass(what)) {
        e.What = what;
        e.Buttons = b[2];
        e.Double = b[3] != 0;
        e.ShiftState = Get16(b + 4) & kKeptShiftBits;
        e.Where.X = static_cast<int16_t>(Get16(b + 8));
        e.Where.Y = static_cast<int16_t>(Get16(b + 10));
    } else if (what == evMouseWheel && (b[2] == mwUp || b[2] == mwDown)) {
        e = TEvent::MouseWheel({static_cast<int16_t>(Get16(b + 8)), static_cast<int16_t>(Get16(b + 10))}, b[2],
                               Get16(b + 4) & kKeptShiftBits);
    } else if (what == evKeyDown) {
        e.What = what;
        e.KeyCode = Get16(b + 2);
        e.ShiftState = Get16(b + 4) & kKeptShiftBits;
    } else if (what == evCommand || what == evBroadcast) {
        e.What = what;
        // Only the command number is restored; the info fields keep the default event's values.
        e.Command = Get16(b + 2);
    }
    return e;
}

TMacroIndexBytes IndexToBytes(const TMacroIndexRecord& record)
{
    TMacroIndexBytes bytes{};
    // A name longer than 50 bytes is cut to 50. Unused name bytes stay zero from bytes{}.
    const size_t length = std::min(record.Name.size(), kMacroNameMax);
    bytes[kIndexNameLength] = static_cast<uint8_t>(length);
    std::copy_n(record.Name.begin(), length, bytes.begin() + kIndexName);
    Put16(bytes.data() + kIndexStart, static_cast<uint16_t>(record.Start));
    Put16(bytes.data() + kIndexCount, static_cast<uint16_t>(record.Count));
    return bytes;
}

TMacroIndexRecord IndexFromBytes(const TMacroIndexBytes& bytes)
{
    TMacroIndexRecord r;
    // The cap keeps assign inside the name field when the length byte is damaged; 255 reads as 50.
    const size_t length = std::min<size_t>(bytes[kIndexNameLength], kMacroNameMax);
    r.Name.assign(reinterpret_cast<const char*>(bytes.data() + kIndexName), length);
    // Both fields are reinterpreted as signed, so FE FF reads as -2.
    r.Start = static_cast<int16_t>(Get16(bytes.data() + kIndexStart));
    r.Count = static_cast<int16_t>(Get16(bytes.data() + kIndexCount));
    return r;
}
