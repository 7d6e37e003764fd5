#include "app/editor_application.h"

#include <algorithm>
#include <utility>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/file_commands.h"
#include "app/saved_desktop.h"
#include "app/status_note.h"
#include "app/tool_commands.h"
#include "app/user_screen.h"
#include "app/windows/window_list.h"
#include "config/app_palette.h"
#include "config/ascii_ini_file.h"
#include "config/color_file.h"
#include "config/colors_dialog.h"
#include "dialogs/word_input_line.h"
#include "editor/editor_dialog_hook.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_flags.h"
#include "editor/editor_globals.h"
#include "editor/editor_window.h"
#include "editor/emergency_save.h"
#include "editor/signal_save.h"
#include "editor/file_text_editor.h"
#include "editor/undo_history.h"
#include "editor/rescue_copy.h"
#include "framework/core/screen.h"
#include "framework/core/stream.h"
#include "framework/dialogs/message_box.h"
#include "framework/help/help_file.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/status_line.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"
#include "macros/macro_commands.h"
#include "macros/macro_state.h"
#include "platform/file_lock.h"
#include "tools/ascii_table_window.h"
#include "tools/calculator_dialog.h"
#include "tools/credits_view.h"
#include "tools/file_info.h"
#include "tools/info_boxes.h"
#include "tools/month_window.h"
#include "tools/time_view.h"

std::unique_ptr<TAsciiIniFile> IniFile;
bool HelpInUse = false;
bool AutoIndentSetting = true;
bool AutoWrapSetting = true;

namespace {
const char* const kSection = "Konfiguration";

// The commands an editor enables while it is active.
const TCommandSet kEditorCommands{
    cmFileSave,     cmFileSaveAs,   cmCut,          cmCopy,         cmPaste,        cmClear,
    cmUndo,         cmFind,         cmReplace,      cmSearchAgain,  cmGotoLine,     cmEdTextStart,
    cmEdTextEnd,    cmEdStartSelect, cmEdHideSelect, cmTile,        cmCascade,      cmEdCharCode,
    cmEdPageStart,  cmEdPageEnd,    cmEdLineStart,  cmEdLineEnd,    cmEdWordLeft,   cmEdWordRight,
    cmEdIndentMode, cmEdDelLine,    cmEdDelStart,   cmEdDelEnd,     cmEdDelWord,    cmEdWrapMode,
    cmEdCenterLine, cmEdRightMargin,
    cmEdWriteBlock, cmEdReadFile,   cmEdMoveBlock,  cmEdGotoBlockStart, cmEdGotoBlockEnd, cmEdSetMarker,
    cmEdGotoMarker, cmEdLastPosition, cmEdReflow,    cmRedo};

// The input line of every input box: the word-wise one.
TInputLine* WordInputBoxLine(const TRect& bounds, int maxLen) { return new TWordInputLine(bounds, maxLen); }

// The file chosen in the open dialog of Ctrl-Enter opens in a new window.
void OpenChosenFile(const std::string& fileName) { OpenEditor(fileName, true); }

// A block copied or cut goes to the system clipboard too, where the terminal lets it.
void ExportCopiedBlock(std::string_view block) { TScreen::CopyToSystemClipboard(block); }

// UndoSpeicher: the MiB each text's undo history keeps, 1 to 65,536; anything else (or
// nothing) is the default.
constexpr uint64_t kMaxUndoMiB = 65536;
uint64_t UndoLimitSetting(const std::string& value)
{
    const size_t first = value.find_first_not_of(' ');
    const size_t last = value.find_last_not_of(' ');
    if (first == std::string::npos) return DefaultUndoMemoryLimit;
    uint64_t mib = 0;
    for (size_t i = first; i <= last; ++i) {
        if (value[i] < '0' || value[i] > '9') return DefaultUndoMemoryLimit;
        mib = mib * 10 + static_cast<uint64_t>(value[i] - '0');
        if (mib > kMaxUndoMiB) return DefaultUndoMemoryLimit;
    }
    return mib == 0 ? DefaultUndoMemoryLimit : mib << 20;
}
}  // namespace

int RescueCopySecondsSetting(const std::string& value)
{
    int seconds = 0;
    for (char c : value) {
        if (c < '0' || c > '9' || seconds > 100000) return 10;  // not a number: the default
        seconds = seconds * 10 + (c - '0');
    }
    return value.empty() ? 10 : seconds;
}

size_t SaveTextsFromSignal(char* report, size_t capacity) { return SaveChangedTextsFromSignal(report, capacity); }

TEditorApplication::TEditorApplication()
    : TMacroApplication(&TEditorApplication::InitStatusLine, &TEditorApplication::InitMenuBar,
                        &TProgram::InitDeskTop)
{
    LoadColorFile(ProgramFile("KLX.CFG"));
    IniFile = std::make_unique<TAsciiIniFile>(ProgramFile("KLX.INI"));
    DisableCommands(kEditorCommands);
    EditorDialogHook = ShowEditorDialog;
    EditorOpenFileHook = OpenChosenFile;
    InputBoxLineFactory = WordInputBoxLine;

    TRect r = GetExtent();
    r.A.X = r.B.X - 9;
    r.B.Y = r.A.Y + 1;
    ClockView = new TTimeView(r);
    ClockView->GrowMode = gfGrowLoX | gfGrowHiX;  // it keeps to the right end of the line
    Insert(ClockView);
    PlaceClock();
    if (StatusLine != nullptr) {
        StatusNote = new TStatusNote(StatusLine->GetBounds());
        Insert(StatusNote);
    }

    ClipWindow = OpenEditor("", false);
    if (ClipWindow != nullptr) {
        Clipboard = ClipWindow->Editor;
        Clipboard->UndoEnabled = false;
    }

    SaveDesktop = IniFile->ReadBool(kSection, "Arbeitsoberfl\x84" "cheSichern", false);
    if (!IniFile->ReadBool(kSection, "BackupDateien", false)) EditorFlags ^= efBackupFiles;
    UmlautConversion = IniFile->ReadBool(kSection, "UmlautKonvertierung", false);
    QuoteColoring = IniFile->ReadBool(kSection, "FarbEbenen", false);
    LastAutoIndent = AutoIndentSetting = IniFile->ReadBool(kSection, "AutoEinr\x81" "cken", true);
    LastWordWrap = AutoWrapSetting = IniFile->ReadBool(kSection, "AutoZeilenumbruch", true);
    // Read only: the file keeps the entry when the user has added it, and a fresh file
    // holds just the classic settings.
    const bool exportClipboard = IniFile->ReadBool(kSection, "SystemZwischenablage", false);
    // Seconds of quiet before a changed text's rescue copy is refreshed; 0: none. Read
    // only: the entry stays in the file as the user wrote it.
    RescueCopySeconds = RescueCopySecondsSetting(IniFile->ReadString(kSection, "Notsicherung", "10"));
    ClipboardCopiedHook = exportClipboard ? ExportCopiedBlock : nullptr;
    UndoMemoryLimit = UndoLimitSetting(IniFile->ReadString(kSection, "UndoSpeicher", ""));
    NewTextForm = NewTextFormFromSettings(IniFile->ReadString(kSection, "Zeichensatz", kDefaultCharsetSetting),
                                          IniFile->ReadString(kSection, "Zeilenende", kDefaultLineEndSetting));
    // The clipboard was made before the settings were read.
    if (ClipWindow != nullptr) ClipWindow->Editor->Form = NewTextForm;
}

TEditorApplication::~TEditorApplication()
{
    // The windows go with the desktop; the globals must not point at them afterwards.
    Clipboard = nullptr;
    ClipWindow = nullptr;
    ClipboardCopiedHook = nullptr;
}

void TEditorApplication::ChangeBounds(const TRect& bounds)
{
    TMacroApplication::ChangeBounds(bounds);
    PlaceClock();
}

void TEditorApplication::PlaceClock()
{
    const auto* bar = dynamic_cast<const TMenuBar*>(MenuBar);
    if (ClockView == nullptr || bar == nullptr) return;
    const bool room = bar->TitlesEnd() <= ClockView->Origin.X;
    if (room != ((ClockView->State & sfVisible) != 0)) {
        if (room) ClockView->Show();
        else ClockView->Hide();
    }
}

const TPalette& TEditorApplication::GetPalette() const { return ProgramPalette(AppPalette); }

void TEditorApplication::GetEvent(TEvent& event)
{
    TMacroApplication::GetEvent(event);
    if (DeskTop != nullptr) playbackGroups_.Follow(*DeskTop, Playing);
    if (StatusNote != nullptr && (event.What & (evKeyDown | evMouseDown)) != 0) StatusNote->ClearPassing();
    if (event.What == evCommand) {
        switch (event.Command) {
        case cmQuit:
            SaveSettingsOnQuit();
            break;
        case cmContextHelp:
        case cmHelpIndex:
        case cmHelpOnHelp:
            if (!HelpInUse) {
                ShowHelp(event.Command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if ((event.What & (evMouseDown | evMouseAuto)) != 0 && event.Buttons != mbLeftButton) {
        // The program reacts to the left mouse button alone.
        event.What = evNothing;
    }
}

void TEditorApplication::SaveSettingsOnQuit()
{
    if (SaveDesktop) SaveDesktopFile();
    IniFile->WriteBool(kSection, "UmlautKonvertierung", UmlautConversion);
    IniFile->WriteBool(kSection, "AutoEinr\x81" "cken", AutoIndentSetting);
    IniFile->WriteBool(kSection, "AutoZeilenumbruch", AutoWrapSetting);
    IniFile->WriteBool(kSection, "Arbeitsoberfl\x84" "cheSichern", SaveDesktop);
    IniFile->WriteBool(kSection, "BackupDateien", (EditorFlags & efBackupFiles) != 0);
    IniFile->WriteBool(kSection, "UmlautKonvertierung", UmlautConversion);
    IniFile->WriteBool(kSection, "FarbEbenen", QuoteColoring);
    // The form of new texts is the user's to set in the file: written only where it is missing.
    for (const auto& [key, value] : {std::pair{"Zeichensatz", kDefaultCharsetSetting},
                                     std::pair{"Zeilenende", kDefaultLineEndSetting}}) {
        if (IniFile->ReadString(kSection, key, "").empty()) IniFile->WriteString(kSection, key, value);
    }
}

void TEditorApplication::ShowHelp(uint16_t command)
{
    HelpInUse = true;
    auto file = std::make_unique<THelpFile>(std::make_unique<TDosStream>(ProgramDataFile("KLXHELP.HLP"), stOpenRead | stRegularOnly));
    if (file->Status() != hsOk) {
        MessageBox("Kann Hilfedatei nicht finden!\rFehler Nummer 050", mfError | mfOKButton);
    } else {
        uint16_t context = command == cmHelpIndex ? hcIndex : command == cmHelpOnHelp ? hcHilfeZurHilfe : GetHelpCtx();
        // Where nothing has a context of its own (the empty desktop), the index helps most.
        if (context == hcNoContext) context = hcIndex;
        RunHelpWindow(std::move(file), context);
    }
    HelpInUse = false;
}

namespace {
// The application's commands that need nothing but themselves: each opens a dialog, a
// window or a tool of its own.
struct TCommandAction {
    uint16_t Command;
    void (*Run)();
};
constexpr TCommandAction kCommandActions[] = {
    {cmOpenFile, &OpenFileDialog},
    {cmOpenSeveral, &OpenSeveralDialog},
    {cmOpenGroup, &GroupOpenDialog},
    {cmChangeDirectory, &ChangeDirectoryDialog},
    {cmShell, &StartShell},
    {cmCalculator, &CalculatorOpen},
    {cmCalendar, &CalendarOpen},
    {cmAsciiTable, &AsciiTableOpen},
    {cmAbout, &AboutBox},
    {cmDistributionTerms, &DistributionTermsBox},
    {cmMemoryInfo, &MemoryInfoBox},
    {cmFileInfo, &ShowFileInfo},
    {cmNotepad, &OpenNotepad},
    {cmExternalProgram, &RunExternalProgram},
    {cmUserScreen, &ShowUserScreen},
    {cmWindowList, &ShowWindowList},
    {cmColors, &ColorsDialog},
    {cmMacroRecord, &RecordMacro},
    {cmMacroPlay, &PlayMacro},
    {cmMacroDelete, &DeleteMacro},
};
}  // namespace

void TEditorApplication::HandleEvent(TEvent& event)
{
    TMacroApplication::HandleEvent(event);
    if (event.What != evCommand) return;
    for (const TCommandAction& action : kCommandActions)
        if (action.Command == event.Command) {
            action.Run();
            ClearEvent(event);
            return;
        }
    switch (event.Command) {
    case cmFileNew:
        OpenEditor("", true);
        break;
    case cmShowClipboard:
        if (ClipWindow != nullptr) {
            ClipWindow->Select();
            ClipWindow->Show();
        }
        break;
    case cmPrint:
        // F4 prints the active editor's text as Ctrl-K P does; without one nothing happens.
        if (auto* window = dynamic_cast<TEditorWindow*>(DeskTop->Current))
            if (window->GetState(sfVisible)) Message(window->Editor, evCommand, cmEdPrintText, nullptr);
        break;
    case cmMacroStop:
        // The pending event goes too: a played macro's own stop key has put a second stop
        // there.
        StopRecording();
        ClearEvent(event);
        PutEvent(event);
        return;
    default:
        return;
    }
    ClearEvent(event);
}

void TEditorApplication::Idle()
{
    TMacroApplication::Idle();
    if (ActiveCredits != nullptr) ActiveCredits->Step();
    AutoIndentSetting = LastAutoIndent;
    AutoWrapSetting = LastWordWrap;
    if (ClockView != nullptr && !UserScreenShown) ClockView->Tick();
    if (DeskTop != nullptr && TScreen::Backend != nullptr) {
        const uint64_t now = TScreen::Backend->NowMs();
        DeskTop->ForEach([now](TView* view) {
            if (auto* window = dynamic_cast<TEditorWindow*>(view); window != nullptr && window->Editor != nullptr)
                window->Editor->TickRescueCopy(now);
        });
    }
    // A running recording is marked.
    if (StatusNote != nullptr && !UserScreenShown) StatusNote->SetLasting(Recording ? "Makroaufnahme" : "");
}

int TEditorApplication::IdleTimeoutMs()
{
    // The credits move every half second: wake often enough to keep their pace.
    const int timeout = TMacroApplication::IdleTimeoutMs();
    return ActiveCredits != nullptr ? std::min(timeout, 50) : timeout;
}

void TEditorApplication::OutOfMemory()
{
    MessageBox("Nicht gen\x81gend Arbeitsspeicher zur Durchf\x81hrung\rFehler Nummer 010a", mfError | mfOKButton);
}

std::vector<std::string> TEditorApplication::EmergencySave(const TEndRequest&)
{
    std::vector<std::string> lines;
    for (const TEmergencySave& save : SaveChangedTexts(*this)) lines.push_back(EmergencySaveLine(save));
    // No editor is destroyed on the way out: their marks go here.
    ReleaseAllFileLocks();
    return lines;
}
