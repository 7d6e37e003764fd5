#pragma once
// TEditorApplication: the program's one application object. It builds the menu bar and
// the status line, fetches every event (after the macro part has seen it), handles the
// quit and help commands there, dispatches the application's commands, keeps the clock
// going and copies the active editor's modes into the settings on every idle pass.
#include <memory>
#include <string>

#include "app/playback_undo_groups.h"
#include "app/program_files.h"
#include "macros/macro_application.h"

class TAsciiIniFile;
class TStatusLine;
class TMenuView;
class TTimeView;
class TStatusNote;
class THelpFile;

// The settings object on KLX.INI in the user's folder (ProgramFile). It lives beyond the
// application: the file is written at the very end, after the terminal has been given
// back (see main).
extern std::unique_ptr<TAsciiIniFile> IniFile;
// True while a help window is shown; a second help request is then ignored.
extern bool HelpInUse;
// The auto-indent and word-wrap states of the editor last used, copied on every idle pass
// and written to the settings at quit.
extern bool AutoIndentSetting;
extern bool AutoWrapSetting;

// The emergency save a signal handler may run (editor/signal_save.h), for the terminal
// backend.
size_t SaveTextsFromSignal(char* report, size_t capacity);

// The value of the setting Notsicherung (seconds, 0 for none): a number, else 10.
int RescueCopySecondsSetting(const std::string& value);

class TEditorApplication : public TMacroApplication {
public:
    TEditorApplication();
    ~TEditorApplication() override;

    TTimeView* ClockView = nullptr;  // a subview of the application
    TStatusNote* StatusNote = nullptr;  // a subview of the application, over the status line
    bool SaveDesktop = false;

    static TMenuView* InitMenuBar(TRect extent);
    static TStatusLine* InitStatusLine(TRect extent);

    void ChangeBounds(const TRect& bounds) override;
    void GetEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void Idle() override;
    int IdleTimeoutMs() override;
    void OutOfMemory() override;
    // Every changed text to its emergency save file (one line each for standard error);
    // the marks on the edited files are removed.
    std::vector<std::string> EmergencySave(const TEndRequest& request) override;

private:
    // The clock is shown only where it leaves the menu titles free.
    void PlaceClock();
    // The quit hook: the desktop file and the settings, before the windows are asked.
    void SaveSettingsOnQuit();
    // Shows the help window for a help command (or message 050).
    void ShowHelp(uint16_t command);
    // Runs the help window on an opened help file, modally.
    void RunHelpWindow(std::unique_ptr<THelpFile> file, uint16_t context);

    TPlaybackUndoGroups playbackGroups_;
};
