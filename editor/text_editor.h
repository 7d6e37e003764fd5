#pragma once
// TTextEditor: the view in which one text is shown and edited. The text lives in the gap
// buffer it derives from (TTextBuffer); this class adds the view side (drawing, scrolling,
// the cursor, the mouse), the key maps and the editing commands.
//
// Updates: every change of the buffer requests an update kind (ufCursor, ufLine, ufView).
// While LockCount is above 0 the kinds only collect in PendingUpdate; UnlockUpdates
// flushes them at once, so a command that changes many things redraws once, at its end.
//
// Construction. The public constructor builds a complete editor with the buffer's fixed
// capacity policy. A descendant that replaces AllocateBuffer or ResizeBuffer (the file
// editor) uses the protected constructor with TBufferInit::Deferred, which builds the view
// but allocates nothing, and calls InitBuffer() as the last step of its own constructor,
// when its overrides are in place (a base constructor cannot reach them).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editor/text_buffer.h"
#include "editor/text_marks.h"
#include "framework/core/event.h"
#include "framework/core/geometry.h"
#include "framework/core/pasted_text.h"
#include "framework/views/view.h"

class TScrollBar;
class TPositionIndicator;

// Selection modes of the cursor commands.
constexpr uint8_t selExtend = 1;  // extend the selection from its anchor instead of dropping it
constexpr uint8_t selLines = 2;   // extend by whole lines

// The right margin of a new editor, used for wrapping and centring.
constexpr int DefaultRightMargin = 76;

class TTextEditor : public TView, public TTextBuffer {
public:
    // The three links are the window's views (non-owning; any may be nullptr). The editor
    // shows them while it is active and hides them otherwise. initialCapacity is the fixed
    // size of the array.
    TTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                TPositionIndicator* indicator, uint32_t initialCapacity);
    ~TTextEditor() override;

    // ---- view fields (the buffer's fields come from TTextBuffer)
    TScrollBar* HScrollBar = nullptr;
    TScrollBar* VScrollBar = nullptr;
    TPositionIndicator* Indicator = nullptr;
    bool Overwrite = false;   // typed characters replace the character under the cursor
    bool AutoIndent = false;  // Enter copies the line's leading blanks and TABs
    bool WordWrap = false;    // typing past RightMargin breaks the line
    int RightMargin = DefaultRightMargin;
    uint8_t LockCount = 0;
    uint8_t PendingUpdate = 0;  // uf* kinds collected while locked
    int PrefixState = 0;        // the key map of the next key: 0, or 1..3 after a prefix key
    // The markers, the place before the last jump and the last marked block; they live as
    // long as the editor.
    TTextMarks Marks;

    // ---- TView
    void ShutDown() override;
    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    // Palette: 1 normal text, 2 selected text; the window's entries 6 and 7 (scroller
    // normal and selected text).
    const TPalette& GetPalette() const override;
    // Besides keys, commands and the mouse: a paste (cmPasteStart, its characters,
    // cmPasteEnd) is collected and inserted at its end as it stands (see InsertPaste),
    // and the wheel scrolls the view by wheelScrollLines, the cursor staying where it is.
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t state, bool enable) override;
    bool Valid(uint16_t command) override;

    // ---- keys and commands
    // Turns a key event into a command event through the key maps; a prefix key is
    // swallowed and remembered; a key without an entry is left as it is, except after a
    // prefix, where it is swallowed (a key the prefix does not know is a typing error, not
    // a character for the text). A marker key's digit goes with its command as InfoLong =
    // digit + 1.
    virtual void TranslateKey(TEvent& event);
    // Enables the editor's commands that apply while it is active and disables them
    // otherwise.
    virtual void UpdateCommandStates();

    // ---- updates
    void RequestUpdate(uint8_t flags) override;
    void LockUpdates();
    void UnlockUpdates();
    void FlushUpdate();

    // ---- scrolling and the cursor
    // Scrolls so that (column, line) of the text is in the top-left cell, clamped so that
    // the view stays within Extent; a text shorter than the view scrolls to 0.
    void ScrollTo(int column, int line);
    // Makes the cursor visible: with centre, the cursor line goes to the middle row and
    // the cursor column to the right edge (where the line is long enough); without,
    // the view moves as little as possible.
    void ScrollToCursor(bool centre);
    bool CursorInView() const;
    // Moves the cursor to offset; with selExtend the selection runs from its anchor (the
    // end that is not the cursor) to offset, with selLines it covers whole lines.
    void MoveCursorTo(uint32_t offset, uint8_t mode);
    // The text offset under a global screen point, clamped into the view.
    uint32_t OffsetAtMouse(TPoint globalWhere);
    // Rows [firstRow, firstRow + count) of the view from the line starting at lineOfs.
    void DrawRows(int firstRow, int count, uint32_t lineOfs);
    // The width cells of the line starting at lineOfs from column left on, in the colours
    // of normalAttr and selectedAttr. Returns the line's width in columns (at most
    // MaxColumn).
    int FormatRow(TScreenCell* cells, uint32_t lineOfs, int left, int width, uint8_t normalAttr,
                  uint8_t selectedAttr) const;
    // Extent.X: MinScrollColumns, widened to the longest line drawn in view (VisibleWidth),
    // the cursor's column and the columns already scrolled to.
    void UpdateExtentX();
    int VisibleWidth = 0;  // columns of the longest line drawn since the last full draw

    // ---- editing
    // Removes the blanks (not TABs) at the end of the cursor's line; a cursor among them
    // ends at the new line end. A line without trailing blanks is left exactly as it is,
    // selection included. True when blanks were removed.
    bool TrimLineEnd(uint8_t mode);
    // Enter: a line end, then (with AutoIndent) the blanks and TABs that lead the line
    // before the cursor; the line just ended loses its trailing blanks.
    void BreakLine(uint8_t mode);
    bool CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    void BeginBlock();
    void UnmarkBlock();
    void ToggleOverwrite();
    // Inserts bytes at the cursor in place of the selection and keeps the cursor in view.
    // False when the buffer had no room (the text is unchanged).
    bool InsertText(std::string_view text);

    // ---- search, replace and go-to (text_editor_search.cpp). They manage their own
    // update lock and scrolling, and the blank rule does not follow them.
    // The find dialog (dkFind) takes SearchText and the options; then RunSearchReplace
    // as a plain search. Nothing happens when the dialog is cancelled.
    virtual void FindDialog();
    // The replace dialog (dkReplace) takes both texts and the options; then
    // RunSearchReplace as a replacement.
    virtual void ReplaceDialog();
    // Ctrl-L: RunSearchReplace with the shared settings as they are.
    virtual void SearchAgain();
    // Searches forward from the cursor for SearchText (never wrapping to the start):
    // efMatchCase compares bytes exactly, otherwise only a-z and A-Z are taken as equal;
    // efWholeWords rejects an occurrence with a word character directly before or after
    // it. A find selects the occurrence with the cursor behind it and brings it into view
    // (centred when it was out of view). False, with nothing changed, when there is none
    // or SearchText is empty.
    bool FindNext(uint16_t flags);
    // Find, or find and replace, by EditorFlags: one occurrence per call, or every one up
    // to the end of the text with efReplaceAll (asking dkReplacePrompt first with
    // efConfirmReplace). Reports dkSearchFailed, except at the silent end of a replace-all,
    // and dkReplaceRefused where word wrap forbids the replacement.
    void RunSearchReplace();
    // The go-to dialog (dkGotoLine) with the cursor's line and column (1-based); on cmOK
    // GotoLineColumn to the numbers given (anything not a number, or below 1, is 1) and
    // the cursor line is centred.
    virtual void GotoLineDialog();
    // Moves the cursor to the 0-based line in its current column (or that line's end),
    // then by as many single-character steps as the column differs: the steps count bytes
    // and cross line ends, so TABs and short lines make it land elsewhere than the column.
    void GotoLineColumn(int line, int column);

    // ---- formatting (text_editor_format.cpp)
    // Ctrl-Q Z: the cursor's line without its indentation and trailing blanks, moved right
    // by (RightMargin - its length) div 2 blanks; the cursor ends at the line end. Empty
    // lines and lines longer than the margin are left as they are (apart from trailing
    // blanks). The moves never select: mode is accepted for the command's interface.
    virtual void CenterLine(uint8_t mode);
    // Ctrl-Q E: the right-margin dialog (dkRightMargin). A margin outside 10..512 is
    // reported (dkMarginTooSmall) and replaced by DefaultRightMargin.
    virtual void RightMarginDialog();
    // Ctrl-Q N: the character-code dialog (dkCharCode): "65" or "$41" inserts that byte
    // unchanged at the cursor. True when a byte was inserted; other input does nothing.
    virtual bool CharCodeDialog();
    // Called after a typed character while WordWrap is on and the cursor column is
    // beyond RightMargin: breaks the line before the rightmost word that starts at or
    // left of the margin, the cursor staying behind the typed character. Refuses with
    // dkWrapNoBlank (taking the typed character back) in a line without blanks, and with
    // dkFormatRefused where the only break would follow the first word or the
    // indentation.
    virtual void WrapAtMargin();
    // ---- printing, opening the file named at the cursor, writing the block to a file
    // (Ctrl-K W) and reading a file into the text (Ctrl-K R): the file editor's (it
    // overrides them); nothing here.
    virtual void PrintText() {}
    virtual void OpenWordFile() {}
    virtual void WriteBlock() {}
    virtual void ReadFile() {}

    // ---- blocks, markers and jumps (text_editor_blocks.cpp)
    // The block the block commands work on: the selection, or when nothing is selected the
    // block marked last (it moves with the text; nothing once its text was deleted or
    // Ctrl-K H unmarked it).
    std::optional<std::pair<uint32_t, uint32_t>> CurrentBlock() const;
    // Ctrl-K V: the block's text moves to the cursor (not into itself) and stays selected
    // there with the cursor at its start; the clipboard is not used. One undo step.
    void MoveBlock();
    // Ctrl-Q B / Ctrl-Q K: the block selected again with the cursor at its start / end.
    void GotoBlockEdge(bool atEnd);
    // Ctrl-K digit / Ctrl-Q digit: marker 0..9 set at the cursor / the cursor moved to it
    // (nothing for a marker never set). With digit -1 (a menu) the digit is asked for
    // (dkSetMarker / dkGotoMarker); anything but a digit 0..9 does nothing.
    void SetMarker(int digit);
    void GotoMarker(int digit, uint8_t mode);
    // Ctrl-Q P: back to where the cursor was before the last jump (text start or end,
    // search, go to line, marker, block start or end, Ctrl-Q P itself).
    void GotoLastPosition(uint8_t mode);
    // The bytes of the text [from, to).
    std::string TextBetween(uint32_t from, uint32_t to) const;
    // p within the text, moved past the LF when it lies between a CR and its LF.
    uint32_t CharBoundary(uint32_t p) const;
    // Ctrl-B B (text_editor_format.cpp): the paragraph from the cursor's line to the next
    // empty line (one holding nothing but blanks and TABs; empty lines at the cursor are
    // passed over first) is wrapped anew at RightMargin: its words, separated by blanks
    // (a TAB belongs to the word it stands in), are joined and broken so that no line
    // reaches past the margin, except a word too long for it, which stands alone on its
    // line. The first line keeps its indentation; the others take the second line's (the
    // first line's in a paragraph of one line). Only blanks between words and the
    // paragraph's line ends and indentations change; the empty line after it loses its
    // trailing blanks. One undo step; the cursor ends on the empty line after the
    // paragraph, or at the end of the text.
    void ReflowParagraph();

    // ---- TTextBuffer
    int ViewHeight() const override { return Size.Y; }
    bool IsClipboard() const override;
    void TextReplaced(uint32_t at, uint32_t removed, uint32_t inserted) override;

protected:
    enum class TBufferInit { Deferred };
    // Builds the view without allocating the buffer; the descendant's constructor calls
    // InitBuffer() when its AllocateBuffer/ResizeBuffer are in place.
    TTextEditor(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                TPositionIndicator* indicator, uint32_t initialCapacity, TBufferInit);

    // One character typed in insert or overwrite mode (TAB, 0x15 or 0x20 and above).
    void TypeChar(uint8_t ch, bool centre);
    // The event handling proper (HandleEvent adds the mode mirrors around it).
    void Dispatch(TEvent& event);
    // The bytes the character just typed became (2 for a converted umlaut): what the wrap
    // takes back when it must refuse the character.
    uint8_t TypedLength = 1;
    // Runs one command of the editor's table. False when the command is not the editor's
    // (the event is then passed on).
    bool ExecuteCommand(uint16_t command, uint8_t mode);

    // The InfoLong of the command being run (a marker command's digit + 1, or 0).
    int32_t CommandInfo = 0;

private:
    void MouseSelect(TEvent& event, uint8_t mode);
    // A command for Dispatch: run as one undo step where it is one, then the view and the
    // blank rule. delLineRun: the command before was a Ctrl-Y.
    void DispatchCommand(TEvent& event, uint8_t mode, bool centre, bool delLineRun);
    // The view follows a scroll bar the user moved.
    void FollowScrollBar(const TScrollBar& bar);
    // RunSearchReplace without its undo group.
    void RunSearchReplaceSteps();
    void InsertDateTime(bool time);
    // Inserts the collected paste at the cursor (in overwrite mode too), without
    // auto-indent, wrap, umlaut conversion or the blank rule, as one undo step; a
    // marked block stays in the text, as with typing. A paste that cannot fit is refused
    // whole (dkOutOfMemory).
    void InsertPaste();

    TPastedText paste_{MaxTextLength};
    bool lastWasDelLine_ = false;  // the last key, command or click was a Ctrl-Y that deleted
};
