#pragma once
// The rescue copy of a changed text, kept up to date while the user works: so that a
// SIGKILL, a power cut or a crash the process cannot answer loses at most the last half
// minute. Written (atomically, readable by its owner alone) where an emergency save goes
// (emergency_save.h), once the text has been quiet for RescueCopySeconds, and at the
// latest every three times that while typing goes on; removed when the text is saved,
// closed or unchanged again. An emergency end writes over this copy rather than making
// another. Copies of other programs and runs are never touched.
#include <cstdint>
#include <string>

class TFileTextEditor;

// Seconds of quiet before the copy is refreshed (KLX.INI [Konfiguration] Notsicherung);
// 0 turns rescue copies off. 10 by default.
extern int RescueCopySeconds;

class TRescueCopy {
public:
    TRescueCopy() = default;
    ~TRescueCopy() { Remove(); }
    TRescueCopy(const TRescueCopy&) = delete;
    TRescueCopy& operator=(const TRescueCopy&) = delete;

    // A change of the text was allowed (it is being made).
    void NoteChange() { ++changes_; }
    // Called now and then with a monotonic time: writes or removes the copy as above.
    void Tick(const TFileTextEditor& editor, uint64_t nowMs);
    // Removes the copy (the text was saved or goes).
    void Remove();
    // The copy's name, empty while there is none; and the same as a C string that the
    // signal handler can read.
    const std::string& Name() const { return name_; }
    const char* SystemName() const { return systemName_.c_str(); }

private:
    std::string name_;
    std::string systemName_;
    uint64_t changes_ = 0;        // changes noted
    uint64_t copied_ = 0;         // changes the copy holds
    uint64_t seen_ = 0;           // changes known at the last tick
    uint64_t lastChangeMs_ = 0;   // when a change was last seen
    bool pending_ = false;        // a change not in the copy was seen
    uint64_t pendingSinceMs_ = 0; // when the first of them was seen
};
