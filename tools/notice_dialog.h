#pragma once
// A small box that tells the user what the program is busy with ("Moment, zähle
// Zeilen..."). It is shown on the desktop without being run, stays while the caller
// works, and cannot be closed by the user. At most one is shown at a time.
#include <initializer_list>
#include <string>
#include <string_view>

#include "framework/core/format_str.h"
#include "framework/dialogs/dialog.h"

class TNoticeDialog : public TDialog {
public:
    // A dialog without a close box.
    TNoticeDialog(const TRect& bounds, std::string title);
};

// The notice on the desktop (owned by it), or nullptr; and whether one is shown.
extern TNoticeDialog* NoticeDlg;
extern bool NoticeShown;

// Unless a notice is shown: a width x height box without a title, centred on the desktop,
// its interior filled with the text FormatStr makes of format and params; the screen is
// brought up to date at once, since the caller goes on working without fetching events.
void ShowNotice(int width, int height, std::string_view format, std::initializer_list<TFormatArg> params = {});
// Takes the notice away, if one is shown.
void HideNotice();
