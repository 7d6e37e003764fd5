#include "framework/dialogs/file/file_input_line.h"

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
    if (event.What != evBroadcast || event.Command != cmFileFocused || event.InfoPtr == nullptr ||
        (line.State & sfSelected) != 0)
        return;
    const auto* rec = static_cast<const TSearchRec*>(event.InfoPtr);
    line.Data = rec->Name;
    if ((rec->Attr & faDirectory) != 0) {
        line.Data += '/';
        if (const auto* dialog = dynamic_cast<const TFileDialog*>(line.Owner)) line.Data += dialog->WildCard;
    }
    line.CurPos = line.FirstPos = line.SelStart = line.SelEnd = 0;
    line.DrawView();
}
