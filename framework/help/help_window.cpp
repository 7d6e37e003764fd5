#include "framework/help/help_window.h"

#include "framework/help/help_file.h"
#include "framework/help/help_viewer.h"

THelpWindow::THelpWindow(THelpFile* file, uint16_t context)
    : TWindow(TRect(0, 0, 50, 18), "Hilfe", wnNoNumber), file_(file)
{
    Options |= ofCentered;
    // A blank column on either side keeps the text off the frame and the scroll bar.
    TRect r = GetExtent();
    r.Grow(-2, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    Viewer = new THelpViewer(r, h, v, file_.get(), context);
    Insert(Viewer);
}

// file_ goes before the subviews (the base class destroys them); the viewer does not
// read the file while it is destroyed.
THelpWindow::~THelpWindow() = default;

const TPalette& THelpWindow::GetPalette() const
{
    static const TPalette palette = MakePalette({64, 65, 66, 67, 68, 69, 70, 71});
    return palette;
}

void THelpWindow::HandleEvent(TEvent& event)
{
    TWindow::HandleEvent(event);
    // TWindow turns a close request into cmCancel while the window runs modally.
    if (event.What == evCommand && event.Command == cmCancel && (State & sfModal) != 0) {
        EndModal(cmCancel);
        ClearEvent(event);
    }
}

bool THelpWindow::Valid(uint16_t command)
{
    if (command == cmValid && (file_ == nullptr || file_->Status() != hsOk)) return false;
    return TWindow::Valid(command);
}
