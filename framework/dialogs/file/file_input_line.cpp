/*
 * Provides the file dialog's name line: after ordinary input-line handling, each event goes to
 * FollowFocusedFile. While the line is not selected, it copies the focused list entry's name into
 * the line and stores the system form of that name in the dialog's ShownSystemName.
 */
#include "framework/dialogs/file/file_input_line.h"

#include "framework/core/cp850.h"
#include "framework/dialogs/file/file_dialog.h"
#include "framework/system/directory.h"

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen)
{
    EventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event)
{
    TInputLine::HandleEvent(event);
    FollowFocusedFile(*this, event);
}

void TFileInputLine::FollowFocusedFile(TInputLine& line, const TEvent& event)
{
    // A selected line is left alone so that the list's focus changes never overwrite what the user
    // is typing.
    if (event.What != evBroadcast || event.Command != cmFileFocused || event.InfoPtr == nullptr ||
        (line.State & sfSelected) != 0)
        return;
    const auto* rec = static_cast<const TSearchRec*>(event.InfoPtr);
    std::string name = rec->Name;
    auto* dialog = dynamic_cast<TFileDialog*>(line.Owner);
    if ((rec->Attr & faDirectory) != 0) {
        name += '/';
        // The wildcard is passed through TypedName before it joins the system name, since the
        // dialog keeps it in the form the user types.
        if (dialog != nullptr) name += TypedName(dialog->WildCard);
    }
    // Shown in code page 850; the dialog keeps the system's name behind it.
    line.Data = NameForDisplay(name);
    if (dialog != nullptr) dialog->ShownSystemName = name;
    // Cursor, scroll offset and selection all go back to 0, so the new name shows from its first
    // character with nothing selected.
    line.CurPos = line.FirstPos = line.SelStart = line.SelEnd = 0;
    line.DrawView();
}
