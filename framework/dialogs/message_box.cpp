/*
 * Builds and runs modal message and input boxes. The public entry points choose an owner and a
 * centred rectangle. MessageBoxRect fills a dialog with the text and the buttons chosen by option
 * bits, runs it with ExecView, deletes it and returns the ending command. InputBoxRect does the
 * same around a label and an input line made by InputBoxLineFactory, and copies the string in and
 * out through the dialog's data record. Every entry returns cmCancel when its owner is null.
 */
#include "framework/dialogs/message_box.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/app/program.h"
#include "framework/core/draw_buffer.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/dialog.h"
#include "framework/dialogs/input_line.h"
#include "framework/dialogs/label.h"
#include "framework/dialogs/static_text.h"
#include "framework/views/desktop.h"

TInputBoxLineFactory InputBoxLineFactory = &DefaultInputBoxLine;

namespace {
const char* const kTitles[4] = {"Warnung", "Fehler", "Information", "Best\x84tigung"};
const char* const kButtonTitles[4] = {"~J~a", "~N~ein", "O~K~", "Abbruch"};
constexpr uint16_t kButtonCommands[4] = {cmYes, cmNo, cmOK, cmCancel};
constexpr int kButtonWidth = 10;
constexpr int kButtonGap = 2;
// The input line of an input box keeps at least this many cells beside a long label.
constexpr int kMinLineWidth = 8;

// With mfInsertInApp the application owns the box; otherwise the desktop does.
TGroup* BoxOwner(uint16_t options)
{
    if ((options & mfInsertInApp) != 0) return TProgram::Application;
    return TProgram::DeskTop;
}

TRect Centred(const TGroup* owner, int width, int height)
{
    TRect r(0, 0, width, height);
    // Integer halves give an odd leftover cell to the right or bottom; e.g. a 40×9 box in an 80×25
    // owner moves to (20, 8).
    r.Move((owner->Size.X - width) / 2, (owner->Size.Y - height) / 2);
    return r;
}
}  // namespace

TInputLine* DefaultInputBoxLine(const TRect& bounds, int maxLen) { return new TInputLine(bounds, maxLen); }

uint16_t MessageBox(std::string_view msg, uint16_t options)
{
    const TGroup* owner = BoxOwner(options);
    if (owner == nullptr) return cmCancel;
    return MessageBoxRect(Centred(owner, 40, 9), msg, options);
}

uint16_t MessageBoxFitting(std::string_view msg, uint16_t options)
{
    const TGroup* owner = BoxOwner(options);
    if (owner == nullptr) return cmCancel;
    // The box is at least 40 wide, otherwise the owner's width less 4; e.g. 80 gives 76, and 71
    // columns of text.
    const int width = std::max(40, owner->Size.X - 4);
    const int textWidth = width - 5;
    // The lines msg breaks into; a long one wraps (counted generously, as words wrap early).
    int lines = 0, length = 0;
    for (size_t i = 0; i <= msg.size(); ++i) {
        if (i == msg.size() || msg[i] == '\r' || msg[i] == '\n') {
            // Each line adds one row, plus extra rows for 5/4 of its length; e.g. 100 characters
            // at width 71 give 125/71 = 1 extra row.
            lines += 1 + length * 5 / 4 / textWidth;
            length = 0;
            // A CR LF or LF CR pair counts as one break, but two equal breaks count as two.
            if (i + 1 < msg.size() && msg[i] != msg[i + 1] && (msg[i + 1] == '\r' || msg[i + 1] == '\n')) ++i;
        } else {
            ++length;
        }
    }
    // The height is lines plus 6, at least 9, and capped at the owner's height unless that is
    // under 9.
    const int height = std::min(std::max(9, lines + 6), std::max(9, static_cast<int>(owner->Size.Y)));
    return MessageBoxRect(Centred(owner, width, height), msg, options);
}

uint16_t MessageBox(std::string_view format, std::initializer_list<TFormatArg> params, uint16_t options)
{
    return MessageBox(FormatStr(format, params), options);
}

uint16_t MessageBoxRect(const TRect& bounds, std::string_view msg, uint16_t options)
{
    TGroup* owner = BoxOwner(options);
    if (owner == nullptr) return cmCancel;
    auto* dialog = new TDialog(bounds, kTitles[options & 0x3]);
    const TPoint size = dialog->Size;
    dialog->Insert(new TStaticText(TRect(3, 2, size.X - 2, size.Y - 3), std::string(msg)));

    // Starting at minus one gap, n buttons total n widths plus n−1 gaps; e.g. two buttons need 22
    // cells, so x starts at (40−22)/2 = 9.
    int total = -kButtonGap;
    for (int i = 0; i < 4; ++i)
        if ((options & (0x0100 << i)) != 0) total += kButtonWidth + kButtonGap;
    int x = (size.X - total) / 2;
    bool first = true;
    for (int i = 0; i < 4; ++i) {
        if ((options & (0x0100 << i)) == 0) continue;
        // Only the first chosen button is the default.
        dialog->Insert(new TButton(TRect(x, size.Y - 3, x + kButtonWidth, size.Y - 1), kButtonTitles[i],
                                   kButtonCommands[i], first ? bfDefault : bfNormal));
        x += kButtonWidth + kButtonGap;
        first = false;
    }
    dialog->SelectNext(false);
    const uint16_t result = owner->ExecView(dialog);
    delete dialog;
    return result;
}

uint16_t InputBox(std::string_view title, std::string_view label, std::string& s, int limit)
{
    const TGroup* owner = TProgram::DeskTop;
    if (owner == nullptr) return cmCancel;
    // Wider than the classic 60 columns only when the label would squeeze the line, and
    // then no wider than the desktop.
    const int wanted = CStrLen(label) + 4 + std::clamp(limit + 2, kMinLineWidth, 20) + 3;
    const int width = wanted <= 60 ? 60 : std::max(60, std::min(wanted, owner->Size.X));
    return InputBoxRect(Centred(owner, width, 8), title, label, s, limit);
}

uint16_t InputBoxRect(const TRect& bounds, std::string_view title, std::string_view label, std::string& s,
                      int limit)
{
    TGroup* owner = TProgram::DeskTop;
    if (owner == nullptr) return cmCancel;
    // A negative limit is treated as 0.
    limit = std::max(limit, 0);
    auto* dialog = new TDialog(bounds, std::string(title));
    const TPoint size = dialog->Size;
    // The label is cut so that at least kMinLineWidth cells remain for the line.
    const int labelWidth = std::min(CStrLen(label), std::max(0, size.X - 7 - kMinLineWidth));

    const TRect lineBounds(4 + labelWidth, 2, size.X - 3, 3);
    // A null factory, or a factory that returns null, falls back to the default input line.
    TInputLine* line = InputBoxLineFactory != nullptr ? InputBoxLineFactory(lineBounds, limit) : nullptr;
    if (line == nullptr) line = DefaultInputBoxLine(lineBounds, limit);
    dialog->Insert(line);
    dialog->Insert(new TLabel(TRect(2, 2, 3 + labelWidth, 3), std::string(label), line));
    TRect r(size.X - 24, size.Y - 4, size.X - 14, size.Y - 2);
    dialog->Insert(new TButton(r, "O~K~", cmOK, bfDefault));
    r.Move(12, 0);
    dialog->Insert(new TButton(r, "Abbruch", cmCancel, bfNormal));
    dialog->SelectNext(false);

    // The line is the first view with data, so its record starts the dialog's.
    std::vector<char> rec(std::max(dialog->DataSize(), static_cast<size_t>(limit) + 1), '\0');
    // Only the first limit bytes of s go into the line.
    std::memcpy(rec.data(), s.data(), std::min(s.size(), static_cast<size_t>(limit)));
    dialog->SetData(rec.data());
    const uint16_t result = owner->ExecView(dialog);
    if (result != cmCancel) {
        std::fill(rec.begin(), rec.end(), '\0');
        dialog->GetData(rec.data());
        // Any result other than cmCancel writes back, bounded by limit in case no terminator is
        // found.
        s.assign(rec.data(), strnlen(rec.data(), static_cast<size_t>(limit)));
    }
    delete dialog;
    return result;
}
