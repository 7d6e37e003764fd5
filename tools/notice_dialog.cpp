/*
 * Keeps at most one notice on the desktop, tracked by NoticeDlg and NoticeShown. ShowNotice builds
 * the box, inserts it without executing it and flushes the screen. HideNotice destroys the box and
 * resets both globals, so a later ShowNotice can show a new one.
 */
#include "tools/notice_dialog.h"

#include "framework/app/program.h"
#include "framework/core/screen.h"
#include "framework/dialogs/static_text.h"
#include "framework/views/desktop.h"

TNoticeDialog* NoticeDlg = nullptr;
bool NoticeShown = false;

TNoticeDialog::TNoticeDialog(const TRect& bounds, std::string title) : TDialog(bounds, std::move(title))
{
    Flags &= static_cast<uint8_t>(~wfClose);
}

void ShowNotice(int width, int height, std::string_view format, std::initializer_list<TFormatArg> params)
{
    if (NoticeShown || TProgram::DeskTop == nullptr) return;
    NoticeDlg = new TNoticeDialog(TRect(0, 0, width, height), "");
    NoticeDlg->Options |= ofCentered;
    TRect inner = NoticeDlg->GetExtent();
    inner.Grow(-1, -1);
    NoticeDlg->Insert(new TStaticText(inner, FormatStr(format, params)));
    TProgram::DeskTop->Insert(NoticeDlg);
    NoticeShown = true;
    TScreen::Flush();
}

void HideNotice()
{
    if (!NoticeShown) return;
    Destroy(NoticeDlg);
    NoticeDlg = nullptr;
    NoticeShown = false;
}
