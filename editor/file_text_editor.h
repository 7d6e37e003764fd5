#pragma once
// TFileTextEditor: the editor bound to a file. It loads the file when it is built, saves
// it (with an optional .BAK copy of the previous version), asks whether to save a changed
// text when it is closed, prints the text and offers the file named at the cursor in an
// open dialog. Every question and message goes through EditorDialogHook; file-system
// failures are results and messages, never exceptions.
//
// File names are the file system's own names, bytes as the system gave them; they are
// converted to code page 850 only to be shown (framework/system/directory.h). Saving never truncates the old file before the new text is
// safely written (framework/system/file_service.h).
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "editor/rescue_copy.h"
#include "editor/text_editor.h"
#include "framework/core/text_form.h"
#include "framework/system/file_service.h"

// The form of new texts and of files without line ends or characters beyond ASCII
// (KLX.INI's Zeichensatz and Zeilenende); UTF-8 and LF until the settings are read.
extern TTextForm NewTextForm;

// Called by the editor with the full name of the file chosen in the open dialog of
// Ctrl-Enter (cmEdOpenWordFile), so that it opens in a new edit window. The application
// installs it; while it is nullptr the choice is not acted upon.
using TEditorOpenFile = void (*)(const std::string& fileName);
extern TEditorOpenFile EditorOpenFileHook;

class TFileTextEditor : public TTextEditor {
public:
    // An empty name makes an untitled text (and the clipboard). A name is expanded to a
    // full path and, when the buffer could be made, loaded: BufferValid then tells
    // whether the file could be read (an invalid editor's window is not opened).
    TFileTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                    TPositionIndicator* indicator, const std::string& fileName);
    ~TFileTextEditor() override;

    // The full path as the system names it; empty for an untitled text and for the clipboard.
    std::string FileName;
    // The form the text is saved and printed in: the file's, as recognised when it was
    // loaded (text_form.h), NewTextForm for an untitled text; the Dateiformat dialog
    // changes it for the next save.
    TTextForm Form;
    // The file held characters code page 850 cannot hold (shown as kReplacementByte): every
    // change is refused and the file cannot be saved over; Save As asks first.
    bool ReadOnly = false;
    // Whether the file had both CR LF and LF line ends when it was loaded.
    bool MixedLineEndsLoaded = false;

    // Reads FileName into the buffer, converted from its form (text_form.h), which becomes
    // Form; a mixed file and one with characters code page 850 cannot hold (ReadOnly) are
    // told once through the hook. A name that does not exist is created as an empty
    // file at once. False, with an empty text and the reason told through the hook, when
    // it cannot be read or the memory for it cannot be had. When an emergency save of the
    // file is newer than it (emergency_save.h), the hook asks (dkEmergencySave) whether to
    // load that instead (for each of several, the newest first, until one is taken):
    // the text is then the saved one, marked modified, and the emergency save is deleted
    // once the text has been saved.
    bool LoadFile();
    // SaveFile, or SaveAs for an untitled text.
    bool Save();
    // Asks for a name (and, for an existing file, whether to overwrite it), takes it as
    // FileName and saves. The clipboard writes its text to the name but stays untitled.
    bool SaveAs();
    // Writes the text to FileName, with a backup when efBackupFiles is set in
    // EditorFlags. True when the text is on the disk; Modified is then false. When the
    // file's size or modification time is no longer what this editor last read or wrote
    // (another program changed it), the hook asks first (dkChangedOnDisk): only Ja writes.
    bool SaveFile();
    // Writes the text to path in Form (a character set still open decided by the text,
    // SaveForm) through the file service, chunk by chunk, asking and changing nothing (the
    // emergency save).
    TFileWriteResult WriteTextTo(const std::string& path, TFileWriteOptions options) const;
    // Form, with a character set still open decided by the text's bytes.
    TTextForm SaveForm() const;
    // Reads FileName again as ISO 8859-15, to be saved in form (the Dateiformat dialog). The
    // text is then marked modified; false, with the old text unchanged, when the user
    // keeps a changed text or the file cannot be read.
    bool ReloadAsLatin9(const TTextForm& form);
    // The "Dateiformat" dialog (cmFileForm): OK takes the form chosen for the next save
    // (the text then counts as changed, as the file no longer matches it), "ISO 8859-15
    // laden" reloads the file read so (ReloadAsLatin9).
    void ChooseForm();

    // ---- TTextBuffer: a growing array of 4,096 bytes to start with (GrowingResize).
    bool AllocateBuffer() override;
    bool ResizeBuffer(uint32_t newSize) override;
    // While another running program of ours edits the file (platform/file_lock.h), the
    // first change asks (dkEditedElsewhere): Ja allows changes for the rest of the
    // session, any other answer refuses the change, and the changes that follow in the
    // same event, without asking again. A mark that has gone meanwhile is taken over.
    bool ChangeAllowed() override;

    // ---- TView and TTextEditor
    // After the editor's own handling: cmFileSave, cmFileSaveAs, cmFileSaveClose (which
    // closes the window once the text is saved) and cmFileForm.
    void HandleEvent(TEvent& event) override;
    void UpdateCommandStates() override;
    // cmValid: whether the buffer exists and the file loaded. Any other command (closing,
    // quitting): true for an unchanged text; a changed one asks whether to save it: Yes
    // saves (true when saved), No drops the changes, Cancel keeps the window open.
    bool Valid(uint16_t command) override;
    // The text, a form feed and a line end go to the printer in the text's form; a failure
    // is told (dkPrintFailed with the reason).
    void PrintText() override;
    // The name at the cursor (or "*.*") as the wildcard of an open dialog; the file chosen
    // there goes to EditorOpenFileHook.
    void OpenWordFile() override;
    // Ctrl-K W: the block (CurrentBlock) to a file named in the dialog dkWriteBlock;
    // an existing file is asked about first (dkOverwrite). Failures are told as a save's
    // are (dkWriteError, dkCreateError). Nothing without a block.
    void WriteBlock() override;
    // Ctrl-K R: the file named in the dialog dkReadFile is inserted at the cursor (a
    // selection stays in the text) and selected, as one undo step. A file that cannot be
    // read is told (dkReadError); one that does not fit into the text is refused whole
    // (dkOutOfMemory).
    void ReadFile() override;
    // The two doors of those commands to the disk. They take and give the bytes as they
    // are; this is where a file's own form (its line ends and character set) is to be
    // given to a written block and taken from a read file.
    TFileWriteResult WriteBytesTo(const std::string& path, std::string_view bytes) const;
    struct TReadForInsert {
        int FailureKind = -1;  // -1 when read, else dkReadError, dkOutOfMemory or dkInsertForeign
        // In memory's form (code page 850, CR LF), converted from the file's.
        std::string Bytes;
    };
    TReadForInsert ReadFileForInsert(const std::string& path) const;
    // The name OpenWordFile offers: the bytes from the cursor up to the first blank,
    // control byte below 0x15 or one of " / [ ] | < > + = ; , (at most 79), without
    // blanks at either end; "*.*" when that is empty.
    std::string WordFileName() const;

    // The copy of the changed text kept while it is edited (rescue_copy.h), and its
    // refresh, which the application calls now and then.
    const TRescueCopy& RescueCopy() const { return rescue_; }
    void TickRescueCopy(uint64_t nowMs) { rescue_.Tick(*this, nowMs); }
    // The text's bytes in order: the part before the gap, then the part after it.
    std::string_view TextBeforeGap() const;
    std::string_view TextAfterGap() const;

private:
    TRescueCopy rescue_;
    // The emergency save the text was loaded from, until the text is saved; else empty.
    std::string recoveredFrom_;

    // The mark that tells other programs of ours that this one edits FileName: taken
    // when the file is loaded or named, given back when the editor goes or the name
    // changes.
    void TakeFileLock();
    void GiveFileLockBack();
    bool lockTaken_ = false;
    bool changesAllowed_ = false;  // no other program edits the file, or the user said Ja
    bool changeRefused_ = false;   // refused in the current event

    // The size and modification time of FileName as last read or written.
    struct TDiskState {
        std::string Name;  // the FileName they belong to; empty before the first
        int64_t Size = 0;
        timespec Modified{};
    };
    TDiskState disk_;
    void RememberDiskState(const struct stat& st);
    bool ChangedOnDisk() const;

    // Reads the file name into the buffer (creating it empty first if createMissing and
    // it does not exist); false, with an empty text, after telling the reason. The file's
    // form is recognised and the bytes converted; with latin9As the bytes are read as
    // ISO 8859-15 and the text takes that form. For FileName, Form, ReadOnly and
    // MixedLineEndsLoaded are set and the notices told.
    bool ReadText(const std::string& name, bool createMissing, const TTextForm* latin9As = nullptr);
    // The steps of ReadText. What a file gave: its scan, the form the text takes, what the
    // conversion met and the text's length in memory.
    struct TLoadedText {
        TFormScan Scan;
        TTextForm Form;
        TDecodeReport Report;
        uint64_t Length = 0;
    };
    // Reads the open file fd of size bytes into the array (at its end, as ResetText takes
    // it); false after telling the reason. A file that holds another number of bytes when
    // it is read (it grows, or a file of /proc tells no size) is read to its end.
    bool LoadFrom(int fd, uint64_t size, const std::string& name, const TTextForm* latin9As, TLoadedText& loaded);
    // That reading to the end, into the array's end; size becomes the bytes read.
    bool ReadUnsizedFile(int fd, const std::string& name, uint64_t& size);
    // The loaded file becomes FileName's text: its disk state, its form, the notices
    // (mixed line ends only for a file read in its own form).
    void TakeLoadedFile(const std::string& name, const struct stat& st, const TLoadedText& loaded, bool ownForm);
    bool TextHasNonAscii() const;
    // Hands the text and then tail, converted to form, to put in chunks; 0 or put's error.
    int PutTextInForm(const TTextForm& form, std::string_view tail, const TFileContentPut& put) const;
    // Asks whether to load the copy; true when it was loaded.
    bool OfferEmergencySave(const struct TFoundEmergencySave& save);

};
