#pragma once
// TMacroApplication: the application whose event fetch lets the macro recorder see every
// event and lets a playing macro stand in for real input.
#include <cstdint>

#include "framework/app/program.h"

class TMacroApplication : public TApplication {
public:
    using TApplication::TApplication;

    // One of three cases, tested in this order:
    //  - pass-through (the abort question is open, or nothing records or plays): the
    //    framework's fetch;
    //  - recording: the framework's fetch, and every event that is not empty is appended
    //    to the data file (message 092 and the end of the recording when that fails);
    //  - playing: the keyboard alone is read, and a real Esc asks whether to stop
    //    playback; otherwise the macro's next event is delivered (command events with
    //    info 0), or, when it has run out, the interrupted outer macro resumes (or
    //    playback ends) and the event is empty. Keys typed and pastes made meanwhile are
    //    lost (an Esc is seen behind them), the mouse is not read, and the idle pass does
    //    not run; the screen is brought up to date every kPlaybackRedrawMs.
    void GetEvent(TEvent& event) override;

    static constexpr uint64_t kPlaybackRedrawMs = 100;

private:
    void RecordEvent(TEvent& event);
    void PlayEvent(TEvent& event);

    uint64_t lastShownMs_ = 0;  // when playback last brought the screen up to date
};
