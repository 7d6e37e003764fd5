/*
 * A display with three states: calcStart waits for an operand, calcEntering collects digits in
 * DisplayText, and calcError shows "Fehler" until C. Keys and button broadcasts both end in
 * ProcessKey. Operators go through ApplyOperator, which combines Operand, PendingOp and the
 * entered value, shows the result through ShowResult and reads the shown value back as the next
 * Operand. Each key ends with a redraw.
 */
#include "tools/calc_display_view.h"

#include <charconv>
#include <cmath>

#include "framework/dialogs/button.h"

namespace {
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEscape = 27;
constexpr uint8_t kPlusMinus = 0xF1;
// Ten decimals leave room for 15 integer digits; a longer text cannot be shown.
constexpr size_t kMaxResultLength = 26;
}  // namespace

TCalcDisplayView::TCalcDisplayView(const TRect& bounds) : TView(bounds)
{
    Options |= ofSelectable;
    EventMask = evKeyDown | evBroadcast;
    ResetDisplay();
}

const TPalette& TCalcDisplayView::GetPalette() const
{
    static const TPalette palette = MakePalette({19});
    return palette;
}

void TCalcDisplayView::ResetDisplay()
{
    CalcStatus = calcStart;
    DisplayText = "0";
    DisplaySign = ' ';
    PendingOp = '=';
}

void TCalcDisplayView::SetDisplayText(std::string text)
{
    // Too long a text is cut, not rounded: 123456.3333333333 becomes 123456.33333333.
    if (text.size() > MaxDisplayLength) text.resize(MaxDisplayLength);
    DisplayText = std::move(text);
}

void TCalcDisplayView::StartNumber()
{
    // Only the first digit or point after a result or an operator clears the display; while
    // entering, the text just grows.
    if (CalcStatus != calcStart) return;
    CalcStatus = calcEntering;
    DisplayText = "0";
    DisplaySign = ' ';
}

double TCalcDisplayView::DisplayValue() const
{
    double value = 0.0;
    // A text that does not parse leaves value at 0, so "Fehler" reads as zero; "5." parses as 5.
    std::from_chars(DisplayText.data(), DisplayText.data() + DisplayText.size(), value);
    return DisplaySign == '-' ? -value : value;
}

void TCalcDisplayView::ShowError()
{
    CalcStatus = calcError;
    DisplayText = "Fehler";
    DisplaySign = ' ';
}

void TCalcDisplayView::ShowResult(double r)
{
    // An overflow to infinity is as much too long for the display as a long number.
    if (!std::isfinite(r)) {
        ShowError();
        return;
    }
    // -0.0 compares equal to 0.0, so this turns a negative zero into a positive one before
    // formatting.
    if (r == 0.0) r = 0.0;  // no "-0"
    char buffer[400];
    // Fixed form with ten decimals rounds (1/3 gives 0.3333333333); 400 bytes hold any finite
    // double in this form, whose integer part has at most 309 digits.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::fixed, 10).ptr;
    std::string text(buffer, end);
    DisplaySign = ' ';
    if (!text.empty() && text.front() == '-') {
        text.erase(0, 1);
        DisplaySign = '-';
    }
    // Checked before trailing zeros are dropped: 999999999999999*10 has 16 integer digits, 27
    // characters with the point and ten decimals, and shows "Fehler".
    if (text.size() > kMaxResultLength) {
        ShowError();
        return;
    }
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    SetDisplayText(std::move(text));
}

void TCalcDisplayView::ApplyOperator(uint8_t key)
{
    // Only a number entered since the last operator completes PendingOp; two operators in a row
    // just replace the pending one.
    if (CalcStatus == calcEntering) {
        CalcStatus = calcStart;
        double r = DisplayValue();
        // With + or - the entered number becomes that share of Operand (200+10% gives 200+20 =
        // 220); with * or / it is only divided by 100 (50/10% gives 50/0.1 = 500).
        if (key == '%') {
            if (PendingOp == '+' || PendingOp == '-')
                r = Operand * r / 100;
            else if (PendingOp == '*' || PendingOp == '/')
                r = r / 100;
        }
        switch (PendingOp) {
        case '+': ShowResult(Operand + r); break;
        case '-': ShowResult(Operand - r); break;
        case '*': ShowResult(Operand * r); break;
        case '/':
            if (r == 0)
                ShowError();
            else
                ShowResult(Operand / r);
            break;
        default: break;  // no operation pending: the number entered stays
        }
    }
    // Operand is read back from the display, so it is the rounded or cut result, 0 after an error,
    // and it takes up a sign toggled on a result: 2-5= then ± then +1= gives 4.
    PendingOp = static_cast<char>(key);
    Operand = DisplayValue();
}

void TCalcDisplayView::ProcessKey(uint8_t key)
{
    if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
    // Every key but C becomes a space, which falls to the default case and changes nothing.
    if (CalcStatus == calcError && key != 'C') key = ' ';
    switch (key) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        StartNumber();
        // A lone zero is replaced, so 0 then 5 shows 5, not 05; after "0." the text is no longer
        // "0" and keeps its zero.
        if (DisplayText == "0") DisplayText.clear();
        if (DisplayText.size() < MaxDisplayLength) DisplayText += static_cast<char>(key);
        break;
    case '.':
        StartNumber();
        if (DisplayText.find('.') == std::string::npos) SetDisplayText(DisplayText + '.');
        break;
    case kBackspace:
    case kEscape:
        // Right after a result this starts a new number at 0; removing the last character leaves
        // "0", never an empty text.
        StartNumber();
        if (DisplayText.size() == 1)
            DisplayText = "0";
        else
            DisplayText.pop_back();
        break;
    case '_':
    case kPlusMinus:
        // Toggled in any state but the error, also on a shown result; on zero the check below
        // clears it again.
        DisplaySign = DisplaySign == ' ' ? '-' : ' ';
        break;
    case '+': case '-': case '*': case '/': case '=': case '%':
    case kEnter:
        ApplyOperator(key);
        break;
    case 'C':
        ResetDisplay();
        break;
    default:
        break;
    }
    // Zero has no sign: a number taken back to 0, or a result that rounds to it.
    if (CalcStatus != calcError && DisplayValue() == 0) DisplaySign = ' ';
    DrawView();
}

void TCalcDisplayView::Draw()
{
    const uint8_t color = static_cast<uint8_t>(GetColor(1));
    const int length = static_cast<int>(DisplayText.size());
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    // The text ends one cell before the right edge and the sign sits just left of it: on 18 cells
    // a "0" lands at column 16, its sign at 15.
    b.MoveChar(Size.X - length - 2, static_cast<uint8_t>(DisplaySign), color, 1);
    b.MoveStr(Size.X - length - 1, DisplayText, color);
    WriteLine(0, 0, Size.X, 1, b);
}

void TCalcDisplayView::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if (event.What == evKeyDown) {
        ProcessKey(event.CharCode());
        ClearEvent(event);
    } else if (event.What == evBroadcast && event.Command == cmCalcKeyPressed) {
        // InfoPtr names the pressed button; a broadcast not from a button is left for other views,
        // and the title's first character serves as the key.
        auto* button = dynamic_cast<TButton*>(static_cast<TView*>(event.InfoPtr));
        if (button == nullptr) return;
        if (!button->Title.empty()) ProcessKey(static_cast<uint8_t>(button->Title.front()));
        ClearEvent(event);
    }
}
