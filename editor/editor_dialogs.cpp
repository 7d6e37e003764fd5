/*
 * Answers the editor's dialog requests. ShowEditorDialog first looks the kind up in kMessages and
 * shows a message box, putting file names and details in place of %s. Boxes that name a file are
 * sized by FileQuestionBox so that long names fit. Kinds without a box go to a builder whose
 * dialog runs on the caller's packed record, or to a file or marker dialog that returns text
 * through a std::string. Any other kind answers cmCancel. The Make functions also work on their
 * own and leave the focus on their first control.
 */
#include "editor/editor_dialogs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/history_ids.h"
#include "dialogs/klx_file_dialog.h"
#include "dialogs/run_dialog.h"
#include "dialogs/word_input_line.h"
#include "editor/editor_dialog_hook.h"
#include "framework/app/program.h"
#include "framework/core/cp850.h"
#include "framework/core/format_str.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/check_boxes.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/history.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/message_box.h"
#include "framework/dialogs/radio_buttons.h"
#include "framework/dialogs/static_text.h"
#include "framework/views/desktop.h"
#include "help/help_contexts.h"

namespace {

// Each of these input lengths is one less than its record field in editor_dialog_records.h (81, 6,
// 11, 4 bytes), leaving room for the NUL.
constexpr int kTextLength = 80;  // find and replacement texts
constexpr int kNumberLength = 5;       // the character code
constexpr int kLineNumberLength = 10;  // line and column: every digit a text can reach
constexpr int kMarginLength = 3;

// Shared box options: an error box shows OK only, and the two question kinds show Yes, No and
// Cancel.
constexpr uint16_t kErrorBox = mfError | mfOKButton;
constexpr uint16_t kConfirmationBox = mfConfirmation | mfYesNoCancel;
constexpr uint16_t kInformationBox = mfInformation | mfYesNoCancel;

// One row of kMessages: a dialog kind, its text with \r line breaks, and the box's options.
struct TMessageKind {
    int Kind;
    const char* Text;  // "%s" takes the file name
    uint16_t Options;
};

// A kind found in this table is always shown as a box and never reaches the switch in
// ShowEditorDialog.
constexpr TMessageKind kMessages[] = {
    {dkOutOfMemory, "Nicht genug freier Arbeitsspeicher!\rFehler Nummer 010", kErrorBox},
    {dkReadError, "Fehler beim Lesen von %s!\rFehler Nummer 021", kErrorBox},
    {dkWriteError, "Fehler beim Schreiben von %s!\rFehler Nummer 022", kErrorBox},
    {dkCreateError, "Fehler beim Anlegen von %s!\rFehler Nummer 023", kErrorBox},
    {dkSaveModified, "%s wurde ver\x84ndert. Speichern?", kConfirmationBox},
    {dkSaveUntitled, "Unbenannte Datei speichern?", kInformationBox},
    {dkSearchFailed, "Suchstring nicht gefunden!", kErrorBox},
    {dkOverwrite, "%s existiert bereits. \x9A" "berschreiben?", kConfirmationBox},
    {dkPasteRefused, "Einf\x81gen ist an dieser Stelle leider nicht m\x94glich. Fehler Nummer 070", kErrorBox},
    {dkReplaceRefused, "Ersetzen ist an dieser Stelle leider nicht m\x94glich. Fehler Nummer 071", kErrorBox},
    {dkFormatRefused, "Eine Textformatierung ist an dieser Stelle leider nicht m\x94glich.\n\rFehler Nummer 073",
     kErrorBox},
    {dkWrapNoBlank, "Der Zeilenumbruch ist in Zeilen ohne Leerzeichen nicht m\x94glich. Fehler Nummer 074",
     kErrorBox},
    {dkMarginTooSmall,
     "Seitenrand mu\xE1 gr\x94\xE1" "er als 9 sein! Verwende Standardeinstellung. Fehler Nummer 072", kErrorBox},
    {dkBackupDeleteFailed, "L\x94schen der alten .BAK Datei nicht m\x94glich.", kErrorBox},
    {dkBackupFailed, "Erstellen einer Sicherheitskopie der Datei nicht m\x94glich.", kErrorBox},
    {dkEmergencySave, "F\x81r %s gibt es eine Notsicherung vom %s.\rNotsicherung laden?", kConfirmationBox},
    {dkEditedElsewhere, "%s wird bereits von einem anderen Kalix bearbeitet (Prozess %s).\rTrotzdem \x84ndern?",
     kConfirmationBox},
    {dkChangedOnDisk, "%s wurde inzwischen von einem anderen Programm ge\x84ndert.\rTrotzdem speichern?",
     kConfirmationBox},
    {dkUndoImpossible, "Diese \x8E" "nderung kann nicht r\x81" "ckg\x84ngig gemacht werden. Trotzdem ausf\x81hren?",
     mfConfirmation | mfYesButton | mfNoButton},
    {dkPrintFailed, "Drucken nicht m\x94glich: %s", kErrorBox},
    {dkMixedLineEnds, "%s hat gemischte Zeilenenden (%s).\rBeim Speichern wird \x81" "berall %s geschrieben.",
     mfInformation | mfOKButton},
    {dkForeignCharacters,
     "%s enth\x84lt Zeichen, die Kalix nicht darstellen kann (erstes: %s in Zeile %s).\rDie Datei wird nur zum "
     "Lesen ge\x94" "ffnet.",
     mfInformation | mfOKButton},
    {dkReadOnlyRefused, "Die Datei ist nur zum Lesen ge\x94" "ffnet.", kErrorBox},
    {dkInsertForeign, "%s enth\x84lt Zeichen, die Kalix nicht darstellen kann.\rDie Datei wird nicht eingelesen.",
     kErrorBox},
    {dkSaveReplaced,
     "%s: Zeichen, die Kalix nicht darstellen kann, werden als \xFE gespeichert.\rTrotzdem speichern?",
     mfConfirmation | mfYesButton | mfNoButton},
};

const char* const kOpenFileNotice = "Funktion noch nicht vollst\x84ndig implementiert";

// Linear search: returns the first row with the kind, or nullptr, which sends ShowEditorDialog on
// to its switch.
const TMessageKind* FindMessage(int kind)
{
    for (const TMessageKind& m : kMessages)
        if (m.Kind == kind) return &m;
    return nullptr;
}

// A null info gives an empty string; otherwise the pointed-to std::string is copied.
std::string StringInfo(const void* info)
{
    return info != nullptr ? *static_cast<const std::string*>(info) : std::string();
}

// A file name of the editor (the system's name) as a message shows it.
std::string ShownName(const void* info) { return NameForDisplay(StringInfo(info)); }

// The rectangle starts at the origin, and ofCentered has the framework centre it.
TDialog* CentredDialog(int width, int height, std::string title, uint16_t helpCtx)
{
    auto* d = new TDialog(TRect(0, 0, width, height), std::move(title));
    d->Options |= ofCentered;
    d->HelpCtx = helpCtx;
    return d;
}

// The focus goes to the control inserted first.
TDialog* Finish(TDialog* d)
{
    d->SelectNext(false);
    return d;
}

TButton* AddButton(TDialog* d, const TRect& r, const char* title, uint16_t command, uint8_t flags,
                   uint16_t helpCtx = hcNoContext)
{
    // Inserts a button with its own help context, hcNoContext unless one is given.
    auto* b = new TButton(r, title, command, flags);
    b->HelpCtx = helpCtx;
    d->Insert(b);
    return b;
}

TInputLine* AddWordInput(TDialog* d, const TRect& r, int maxLen, uint16_t helpCtx = hcNoContext)
{
    // Every text field here except the right margin uses TWordInputLine, so Ctrl+Left, Ctrl+Right
    // and Ctrl+T work in them.
    auto* line = new TWordInputLine(r, maxLen);
    line->HelpCtx = helpCtx;
    d->Insert(line);
    return line;
}

// The file dialog's record: a file name in a fixed array.
struct TFileNameRec {
    char Name[FileDialogRecSize];
};

// RunDialog loads the file dialog from rec and stores the chosen name back into it unless the
// answer is cmCancel.
uint16_t RunSaveAsDialog(std::string* name)
{
    auto* dialog = new TKlxFileDialog("*.*", "Speichern als", "~N~ame", fdOKButton, hiSaveAs);
    TFileNameRec rec{};
    // At most size - 1 bytes are copied, and rec{} zeroed the array, so a name that is too long
    // still ends in NUL.
    if (name != nullptr) std::strncpy(rec.Name, name->c_str(), sizeof rec.Name - 1);
    const uint16_t result = RunDialog(dialog, &rec);
    // The caller's name changes only when the dialog was not cancelled.
    if (result != cmCancel && name != nullptr) *name = rec.Name;
    return result;
}

// "Block schreiben" and "Datei einlesen": the file dialog with its name line, sharing the
// name history of Save As and of Open. The full name of the file chosen comes out (the
// dialog changes the current directory while it is open, so a name relative to it would
// mean another file afterwards).
uint16_t RunBlockFileDialog(std::string* name, bool write)
{
    // Without an application or desktop, no dialog is built and cmCancel comes back.
    TProgram* app = TProgram::Application;
    if (app == nullptr || TProgram::DeskTop == nullptr) return cmCancel;
    auto* dialog = write ? new TKlxFileDialog("*.*", "Block schreiben", "~N~ame", fdOKButton, hiSaveAs)
                         : new TKlxFileDialog("*.*", "Datei einlesen", "~N~ame", fdOpenButton, hiOpenFile);
    dialog->HelpCtx = write ? hcBlockSchreiben : hcDateiEinlesen;
    if (app->ValidView(dialog) == nullptr) return cmCancel;
    // ExecView is used instead of RunDialog because the file name must be read from the dialog
    // before Destroy.
    const uint16_t result = TProgram::DeskTop->ExecView(dialog);
    if (result != cmCancel && name != nullptr) *name = dialog->GetFileName();
    Destroy(dialog);
    return result;
}

// The marker's digit, asked for when a menu chose a marker command.
uint16_t RunMarkerQuestion(std::string* digit, bool set)
{
    std::string answer;
    // The answer is at most one character. It is passed out even on cmCancel, so the caller tells
    // the cases apart by the result.
    const uint16_t result = InputBox(set ? "Marke setzen" : "Gehe zu Marke", "~M~arke (0-9)", answer, 1);
    if (digit != nullptr) *digit = answer;
    return result;
}

uint16_t RunOpenFileDialog(std::string* wildCard)
{
    // The notice is shown first, and the open dialog follows whatever the notice answers.
    MessageBox(kOpenFileNotice, kErrorBox);
    TProgram* app = TProgram::Application;
    if (app == nullptr || TProgram::DeskTop == nullptr) return cmCancel;
    // The incoming string is the wildcard the list starts with; on success the same string
    // receives the full file name.
    auto* dialog = new TKlxFileDialog(StringInfo(wildCard), "\x99" "ffnen", "~N~ame", fdOpenButton, hiOpenFile);
    dialog->HelpCtx = hcDateiUnterCursor;
    if (app->ValidView(dialog) == nullptr) return cmCancel;
    const uint16_t result = TProgram::DeskTop->ExecView(dialog);
    if (result != cmCancel && wildCard != nullptr) *wildCard = dialog->GetFileName();
    Destroy(dialog);
    return result;
}

// The lines text takes when its words wrap at width (a CR ends a line).
int WrappedLineCount(std::string_view text, int width)
{
    // A width below 1 is treated as 1, so the divisions below never divide by zero.
    width = std::max(width, 1);
    int lines = 0;
    size_t start = 0;
    for (;;) {
        // Each CR-delimited piece counts as at least one line, even when empty; without a further
        // CR, end is the text's size.
        const size_t end = std::min(text.find('\r', start), text.size());
        int used = 0;
        ++lines;
        for (size_t p = start; p < end;) {
            // Words are split at single blanks, so two blanks in a row give an empty word that
            // still takes a separator cell.
            const size_t blank = std::min(text.find(' ', p), end);
            const int word = static_cast<int>(blank - p);
            // A word that does not fit after the words already on the line starts a new line.
            if (used > 0 && used + 1 + word > width) {
                ++lines;
                used = 0;
            }
            if (used == 0 && word > width) {
                // A word longer than a line is cut into lines.
                lines += (word - 1) / width;
                used = word - (word - 1) / width * width;
            } else {
                used += (used > 0 ? 1 : 0) + word;
            }
            p = blank + 1;
        }
        // Returns after the last piece; a text ending in CR counts one more empty line, so "a\r"
        // gives 2.
        if (end >= text.size()) return lines;
        start = end + 1;
    }
}

// A question that names a file in a box wide and high enough to show it whole (the
// classic 40 x 9 box cuts a long path and the question after it).
uint16_t FileQuestionBox(std::string_view format, std::initializer_list<TFormatArg> params, uint16_t options)
{
    const std::string text = FormatStr(format, params);
    const TView* desk = TProgram::DeskTop;
    // Without a desktop, MessageBox chooses its own size.
    if (desk == nullptr) return MessageBox(text, options);
    size_t longest = 0;
    // Finds the longest run between blanks or CRs, the part that cannot be wrapped.
    for (size_t p = 0; p < text.size();) {
        const size_t end = std::min(text.find_first_of(" \r", p), text.size());
        longest = std::max(longest, end - p);
        p = end + 1;
    }
    // A 70-character path gives 76 columns on an 80-column desktop; a short one keeps the minimum
    // of 40, and a narrow desktop caps the width.
    const int width = std::clamp(static_cast<int>(longest) + 6, 40, std::max(40, desk->Size.X));
    // The text wraps at width - 6; 5 more rows are added, with at least 9 rows in all and at most
    // the desktop's height.
    const int height = std::clamp(WrappedLineCount(text, width - 6) + 5, 9, std::max(9, desk->Size.Y));
    TRect r(0, 0, width, height);
    // Centres the box within the desktop's size.
    r.Move((desk->Size.X - width) / 2, (desk->Size.Y - height) / 2);
    return MessageBoxRect(r, text, options);
}

uint16_t RunFileFormDialog(TFileFormQuestion* question)
{
    if (question == nullptr) return cmCancel;
    // The dialog edits question->Rec in place: Charset and LineEnd are loaded from it and stored
    // back unless the answer is cmCancel.
    return RunDialog(MakeFileFormDialog(NameForDisplay(question->FileName), question->Current), &question->Rec);
}

uint16_t ShowReplacePrompt(const void* info)
{
    // A null info places the prompt as for a cursor at 0,0.
    const TPoint cursor = info != nullptr ? *static_cast<const TPoint*>(info) : TPoint{0, 0};
    return MessageBoxRect(ReplacePromptBounds(cursor), "Diesen String ersetzen?", kInformationBox);
}

}  // namespace

TDialog* MakeFileFormDialog(const std::string& fileName, const std::string& current)
{
    constexpr int kWidth = 54;
    TDialog* d = CentredDialog(kWidth, 15, "Dateiformat", hcDateiformat);
    // A longer name keeps only its tail behind "...": 54 - 12 = 42 cells, so the last 39
    // characters are shown.
    constexpr size_t kNameRoom = kWidth - 12;
    std::string name = fileName;
    if (name.size() > kNameRoom) name = "..." + name.substr(name.size() - (kNameRoom - 3));
    d->Insert(new TStaticText(TRect(3, 2, kWidth - 3, 3), "Datei: " + name));
    d->Insert(new TStaticText(TRect(3, 3, kWidth - 3, 4), "Jetzt: " + current));
    // The radio buttons are inserted in the order of TFileFormRec, Charset then LineEnd, because
    // the record is read control by control; the static texts and labels carry no data.
    auto* charset = new TRadioButtons(TRect(3, 6, 25, 9), {"~U~TF-8", "UTF-8 mit ~B~OM", "~C~P850"});
    d->Insert(charset);
    d->Insert(new TLabel(TRect(2, 5, 16, 6), "~Z~eichensatz", charset));
    auto* lineEnd = new TRadioButtons(TRect(28, 6, 44, 9), {"~L~F", "C~R~ LF", "CR"});
    d->Insert(lineEnd);
    d->Insert(new TLabel(TRect(27, 5, 40, 6), "Zeil~e~nende", lineEnd));
    AddButton(d, TRect(2, 11, 12, 13), "O~K~", cmOK, bfDefault);
    AddButton(d, TRect(13, 11, 38, 13), "~I~SO 8859-15 laden", cmYes, bfNormal);
    AddButton(d, TRect(39, 11, 51, 13), "Abbruch", cmCancel, bfNormal);
    return Finish(d);
}

TDialog* MakeFindDialog()
{
    TDialog* d = CentredDialog(38, 12, "Suchen", hcSuchen);
    // Controls match TFindDialogRec: the 80-character text first, then the check boxes' 16-bit
    // word for bits 0 and 1; the label and history add no data.
    TInputLine* text = AddWordInput(d, TRect(3, 3, 32, 4), kTextLength);
    d->Insert(new TLabel(TRect(2, 2, 15, 3), "~S~uchtext", text));
    d->Insert(new THistory(TRect(32, 3, 35, 4), text, hiFindText));
    d->Insert(new TCheckBoxes(TRect(3, 5, 35, 7), {"~G~ro\xE1/klein unterscheiden", "Nur ganze ~W~\x94rter"}));
    AddButton(d, TRect(10, 9, 22, 11), "O~K~", cmOK, bfDefault);
    AddButton(d, TRect(22, 9, 34, 11), "Abbruch", cmCancel, bfNormal);
    return Finish(d);
}

TDialog* MakeReplaceDialog()
{
    TDialog* d = CentredDialog(40, 16, "Ersetzen", hcErsetzen);
    TInputLine* find = AddWordInput(d, TRect(3, 3, 34, 4), kTextLength);
    d->Insert(new TLabel(TRect(2, 2, 15, 3), "~S~uchtext", find));
    d->Insert(new THistory(TRect(34, 3, 37, 4), find, hiFindText));
    // The find text, the replacement and then four check boxes (bits 0-3) follow the field order
    // of TReplaceDialogRec.
    TInputLine* replacement = AddWordInput(d, TRect(3, 6, 34, 7), kTextLength);
    d->Insert(new TLabel(TRect(2, 5, 15, 6), "~N~euer Text", replacement));
    d->Insert(new THistory(TRect(34, 6, 37, 7), replacement, hiReplaceText));
    d->Insert(new TCheckBoxes(TRect(3, 8, 37, 12), {"~G~ro\xE1/klein unterscheiden", "~N~ur ganze W\x94rter",
                                                     "~F~ragen vor Ersetzen", "~A~lle ersetzen"}));
    AddButton(d, TRect(13, 13, 25, 15), "O~K~", cmOK, bfDefault);
    AddButton(d, TRect(25, 13, 37, 15), "Abbruch", cmCancel, bfNormal);
    return Finish(d);
}

TDialog* MakeGotoLineDialog()
{
    TDialog* d = CentredDialog(34, 8, "Gehe zu", hcNoContext);
    // Both lines take 10 characters, filling TGotoLineRec's 11-byte fields. Only the inputs and
    // buttons carry a help context, not the dialog.
    TInputLine* line = AddWordInput(d, TRect(5, 3, 17, 4), kLineNumberLength, hcGeheZuEingabe);
    d->Insert(new TLabel(TRect(4, 2, 17, 3), "~Z~eile", line));
    TInputLine* column = AddWordInput(d, TRect(19, 3, 31, 4), kLineNumberLength, hcGeheZuEingabe);
    d->Insert(new TLabel(TRect(18, 2, 31, 3), "~S~palte", column));
    AddButton(d, TRect(4, 5, 15, 7), "O~K~", cmOK, bfDefault, hcOK);
    AddButton(d, TRect(18, 5, 29, 7), "Abbruch", cmCancel, bfNormal, hcAbbruch);
    return Finish(d);
}

TDialog* MakeCharCodeDialog()
{
    TDialog* d = CentredDialog(30, 8, "Ascii-Code eingeben", hcAsciiCodeEingebenDialog);
    TInputLine* code = AddWordInput(d, TRect(10, 3, 18, 4), kNumberLength);
    d->Insert(new TLabel(TRect(4, 2, 17, 3), "~Z~eichencode", code));
    AddButton(d, TRect(2, 5, 13, 7), "O~K~", cmOK, bfDefault);
    AddButton(d, TRect(15, 5, 26, 7), "Abbruch", cmCancel, bfNormal);
    return Finish(d);
}

TDialog* MakeRightMarginDialog()
{
    // The box has a fixed place. On an 80 x 25 desktop it stays; on a 50 x 8 desktop it moves 3
    // columns left and 2 rows up.
    TRect r(27, 3, 53, 10);
    if (const TView* desk = TProgram::DeskTop; desk != nullptr) {
        // A fixed place that the desktop cannot hold: as far up and left as needed.
        r.Move(-std::max(0, std::min(r.A.X, r.B.X - desk->Size.X)), -std::max(0, std::min(r.A.Y, r.B.Y - desk->Size.Y)));
    }
    auto* d = new TDialog(r, "Rechter Rand");
    d->Insert(new TStaticText(TRect(3, 2, 12, 3), "Position:"));
    // A plain TInputLine: its 3 characters plus NUL fill TRightMarginRec's 4 bytes.
    auto* margin = new TInputLine(TRect(13, 2, 18, 3), kMarginLength);
    margin->HelpCtx = hcRechterRandEingabe;
    d->Insert(margin);
    d->Insert(new THistory(TRect(18, 2, 21, 3), margin, hiRightMargin));
    AddButton(d, TRect(2, 4, 12, 6), "OK", cmOK, bfDefault, hcOK);
    AddButton(d, TRect(13, 4, 24, 6), "~A~bbruch", cmCancel, bfNormal, hcAbbruch);
    return Finish(d);
}

TRect ReplacePromptBounds(TPoint cursor)
{
    const TView* desk = TProgram::DeskTop;
    TRect r(0, 1, 40, 8);
    if (desk == nullptr) return r;
    // Centres the 40-column box horizontally at row 1, never left of column 0.
    r.Move(std::max(0, (desk->Size.X - r.B.X) / 2), 0);
    // The second row below the box, in screen coordinates.
    const int limit = desk->MakeGlobal(r.B).Y + 1;
    // When the cursor is on or above the limit row, the box would cover it. The box then moves
    // down to end two rows above the desktop's bottom, but never above row 0. With 25 rows: 25 - 8
    // - 2 = 15, giving rows 16..23.
    if (cursor.Y <= limit) r.Move(0, std::max(desk->Size.Y - r.B.Y - 2, -r.A.Y));
    return r;
}

uint16_t ShowEditorDialog(int kind, void* info)
{
    // The two question kinds and the two notice kinds copy their record, so a null info gives
    // empty fields.
    if (const TMessageKind* m = FindMessage(kind); m != nullptr) {
        if (kind == dkEmergencySave || kind == dkEditedElsewhere) {
            const TFileQuestion q = info != nullptr ? *static_cast<const TFileQuestion*>(info) : TFileQuestion{};
            return FileQuestionBox(m->Text, {NameForDisplay(q.FileName), q.Detail}, m->Options);
        }
        if (kind == dkMixedLineEnds || kind == dkForeignCharacters) {
            const TFileNotice n = info != nullptr ? *static_cast<const TFileNotice*>(info) : TFileNotice{};
            return FileQuestionBox(m->Text, {NameForDisplay(n.FileName), n.Detail, n.More}, m->Options);
        }
        // These file messages also use the sized box, so a long name does not cut off the text
        // after it.
        if (kind == dkChangedOnDisk || kind == dkSaveReplaced) return FileQuestionBox(m->Text, {ShownName(info)}, m->Options);
        // Other texts with %s get the shown file name; texts without it are shown as they are.
        if (std::strstr(m->Text, "%s") != nullptr) return MessageBox(m->Text, {ShownName(info)}, m->Options);
        return MessageBox(m->Text, m->Options);
    }
    switch (kind) {
    // RunDialog kinds pass info straight through as the packed record; the file and marker kinds
    // take a std::string.
    case dkSaveAs: return RunSaveAsDialog(static_cast<std::string*>(info));
    case dkFind: return RunDialog(MakeFindDialog(), info);
    case dkReplace: return RunDialog(MakeReplaceDialog(), info);
    case dkReplacePrompt: return ShowReplacePrompt(info);
    case dkGotoLine: return RunDialog(MakeGotoLineDialog(), info);
    case dkCharCode: return RunDialog(MakeCharCodeDialog(), info);
    case dkOpenFile: return RunOpenFileDialog(static_cast<std::string*>(info));
    case dkRightMargin: return RunDialog(MakeRightMarginDialog(), info);
    case dkWriteBlock: return RunBlockFileDialog(static_cast<std::string*>(info), true);
    case dkReadFile: return RunBlockFileDialog(static_cast<std::string*>(info), false);
    case dkSetMarker: return RunMarkerQuestion(static_cast<std::string*>(info), true);
    case dkGotoMarker: return RunMarkerQuestion(static_cast<std::string*>(info), false);
    case dkFileForm: return RunFileFormDialog(static_cast<TFileFormQuestion*>(info));
    // Kinds with neither a box nor a dialog, 14 among them, answer cmCancel.
    default: return cmCancel;
    }
}
