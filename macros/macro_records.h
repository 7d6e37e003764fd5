#pragma once
// The records of the two macro files, byte for byte, little-endian.
//
// Data file: 12-byte event records (TMacroEventRecord), the events as the application's
// event fetch delivered them:
//   0  2  What (evMouseDown ... evBroadcast)
//   key events:      2  2 KeyCode (character code, then scan code)
//   mouse events:    2  1 Buttons, 3  1 Double (1 or 0), 8  2 Where.X, 10  2 Where.Y
//   wheel events (evMouseWheel 0x0020): 2  1 Wheel (mwUp or mwDown), 8  2 Where.X,
//                    10  2 Where.Y
//   command and broadcast events: 2  2 Command, 4  4 Info
// Key, mouse and wheel events also keep the Shift, Ctrl and Alt bits of their shift state
// in bytes 4-5 (unused by the classic layout), so that Shift with a cursor key or a click
// still extends a selection when the macro is played. Other bytes are written as 0. A
// paste is recorded as it arrived: its start command (cmPasteStart), one key event per
// pasted character, its end command.
//
// Index file: 55-byte index records (TMacroIndexRecord):
//   0  1 name length (1 to 50), 1  50 name (code page 850), 51  2 Start, 53  2 Count
// Start is the data-file record number of the macro's first event, Count the number of
// its events; both signed 16-bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/event.h"

constexpr size_t kMacroEventSize = 12;
constexpr size_t kMacroIndexSize = 55;
constexpr size_t kMacroNameMax = 50;
// The highest record number a 16-bit Start can address, and so the most events that a
// macro, and the data file, can hold (the data file one more: records 0 to 32767).
constexpr int kMacroLastRecord = 32767;

struct TMacroEventRecord {
    std::array<uint8_t, kMacroEventSize> Bytes{};
};

struct TMacroIndexRecord {
    std::string Name;  // code page 850
    int16_t Start = 0;
    int16_t Count = 0;
};

using TMacroIndexBytes = std::array<uint8_t, kMacroIndexSize>;

// The record of an event. The info of a command or broadcast is written as its number
// (InfoLong); a pointer is never written.
TMacroEventRecord EventToRecord(const TEvent& event);
// The event of a record, as the player delivers it. Command and broadcast events carry
// info 0 (InfoPtr null, InfoLong 0) whatever the record holds: a stored pointer meant
// something only in the run that recorded it. A record of no known event class, or a wheel
// record of no known direction (damage), gives an empty event.
TEvent RecordToEvent(const TMacroEventRecord& record);

// An index record's bytes; a name longer than 50 characters is cut to 50.
TMacroIndexBytes IndexToBytes(const TMacroIndexRecord& record);
// The index record of its bytes; a damaged length byte above 50 counts as 50.
TMacroIndexRecord IndexFromBytes(const TMacroIndexBytes& bytes);
