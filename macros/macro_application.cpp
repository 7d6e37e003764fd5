#include "macros/macro_application.h"

#include "framework/core/commands.h"
#include "framework/core/event_queue.h"
#include "framework/core/keys.h"
#include "framework/core/screen.h"
#include "framework/dialogs/message_box.h"
#include "macros/macro_commands.h"
#include "macros/macro_files.h"

void TMacroApplication::GetEvent(TEvent& event)
{
    if (AbortPrompting || (!Recording && !Playing)) {
        TApplication::GetEvent(event);
    } else if (!Playing) {
        TApplication::GetEvent(event);
        // Ending the program ends the recording, as the user decides; the quit is no
        // part of the macro.
        if (event.What == evCommand && event.Command == cmQuit) {
            if (!AskToKeepRecording()) event = TEvent{};
            return;
        }
        if (event.What != evNothing) RecordEvent(event);
    } else {
        PlayEvent(event);
    }
}

void TMacroApplication::RecordEvent(TEvent& event)
{
    if (CurrentMacro.Count >= kMacroLastRecord || CurrentMacro.Start + CurrentMacro.Count > kMacroLastRecord) {
        // The event is not recorded, but it is handled: nothing the user did is lost.
        FinishFullRecording();
        return;
    }
    ++CurrentMacro.Count;
    const TMacroEventRecord record = EventToRecord(event);
    if (!MacroFile.Write(record.Bytes.data())) {
        // The recording ends first, so that the message's own events are not recorded.
        Recording = false;
        Playing = false;
        CloseMacroFiles();
        event.What = evNothing;
        MessageBox("Kann Makrodatei nicht schreiben.\n\rFehler Nummer 092", mfError | mfOKButton);
    }
}

void TMacroApplication::PlayEvent(TEvent& event)
{
    // A command that a replayed key or click puts as the pending event (a menu's hot key,
    // a button) was recorded as the event after it and comes from the macro next; the
    // pending copy is dropped, or it would run a second time once playback ends.
    PutEvent(TEvent{});
    // What was typed or pasted meanwhile is dropped, but a typed Esc is always seen.
    TEventQueue::Poll();
    EndIfRequested();
    const bool escape = TEventQueue::DropKeyboardInput(kbEsc);
    // A long macro shows its work as it goes.
    if (TScreen::Backend != nullptr) {
        const uint64_t now = TScreen::Backend->NowMs();
        if (now - lastShownMs_ >= kPlaybackRedrawMs) {
            TScreen::Flush();
            lastShownMs_ = now;
        }
    }
    if (escape) {
        AbortPrompting = true;
        const uint16_t answer =
            MessageBox("Abspielen des Makros abbrechen?", mfWarning | mfYesButton | mfNoButton | mfCancelButton);
        AbortPrompting = false;
        if (answer == cmYes) {
            StopPlayback();
            event = TEvent{};
            PutEvent(event);
            return;
        }
    }
    if (CurrentQueue != nullptr && CurrentQueue->NonEmpty()) {
        const std::unique_ptr<TMacroEventRecord> record = CurrentQueue->Get();
        event = RecordToEvent(*record);
        // The replayed keys stand for the keyboard: a replayed command carries their shift
        // state as a typed one does (Shift-Ctrl-Right, which the menu bar turns into a
        // command, extends the selection).
        TEventQueue::KeepShiftState(event);
        return;
    }
    CurrentQueue.reset();
    ResumeOuterMacro();
    event = TEvent{};
}
