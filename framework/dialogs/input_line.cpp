#include "framework/dialogs/input_line.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr uint8_t kLeftArrow = 0x11;
constexpr uint8_t kRightArrow = 0x10;

// Scan codes of the keys that Shift turns into selecting: Home, Left, Right, End,
// Ctrl-Left, Ctrl-Right.
bool IsPadKey(uint8_t scan)
{
    return scan == 0x47 || scan == 0x4B || scan == 0x4D || scan == 0x4F || scan == 0x73 || scan == 0x74;
}
}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), MaxLen(std::max(maxLen, 0))
{
    State |= sfCursorVis;
    Options |= ofSelectable | ofFirstClick;
}

const TPalette& TInputLine::GetPalette() const
{
    static const TPalette palette = MakePalette({19, 19, 20, 21});
    return palette;
}

size_t TInputLine::DataSize() { return static_cast<size_t>(MaxLen) + 1; }

void TInputLine::GetData(void* rec)
{
    auto* out = static_cast<char*>(rec);
    std::memset(out, 0, DataSize());
    std::memcpy(out, Data.data(), std::min(Data.size(), static_cast<size_t>(MaxLen)));
}

void TInputLine::SetData(const void* rec)
{
    const auto* in = static_cast<const char*>(rec);
    Data.assign(in, strnlen(in, static_cast<size_t>(MaxLen)));
    SelectAll(true);
}

bool TInputLine::CanScroll(int delta) const
{
    if (delta < 0) return FirstPos > 0;
    if (delta > 0) return static_cast<int>(Data.size()) - FirstPos + 2 > Size.X;
    return false;
}

void TInputLine::Draw()
{
    const uint8_t color = static_cast<uint8_t>((State & sfFocused) != 0 ? GetColor(2) : GetColor(1));
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.X);
    const int shown = std::max(0, std::min(static_cast<int>(Data.size()) - FirstPos, Size.X - 2));
    if (shown > 0) b.MoveBytes(1, reinterpret_cast<const uint8_t*>(Data.data()) + FirstPos, color, shown);
    if (CanScroll(1)) b.MoveChar(Size.X - 1, kRightArrow, static_cast<uint8_t>(GetColor(4)), 1);
    if ((State & sfFocused) != 0) {
        if (CanScroll(-1)) b.MoveChar(0, kLeftArrow, static_cast<uint8_t>(GetColor(4)), 1);
        const int l = std::max(0, SelStart - FirstPos);
        const int r = std::min(Size.X - 2, SelEnd - FirstPos);
        if (l < r) b.MoveChar(l + 1, 0, static_cast<uint8_t>(GetColor(3)), r - l);
    }
    WriteLine(0, 0, Size.X, Size.Y, b);
    SetCursor(CurPos - FirstPos + 1, 0);
}

void TInputLine::SelectAll(bool enable)
{
    CurPos = 0;
    FirstPos = 0;
    SelStart = 0;
    SelEnd = enable ? static_cast<int>(Data.size()) : 0;
    DrawView();
}

void TInputLine::SetState(uint16_t state, bool enable)
{
    TView::SetState(state, enable);
    if (state == sfSelected || (state == sfActive && (State & sfSelected) != 0)) SelectAll(enable);
    // The selection and the arrows show only while focused.
    if (state == sfFocused) DrawView();
}

void TInputLine::HandleEvent(TEvent& event)
{
    TView::HandleEvent(event);
    if ((State & sfSelected) == 0) return;
    const int len = static_cast<int>(Data.size());

    if (event.What == evMouseDown) {
        auto mouseDelta = [&] {
            const TPoint m = MakeLocal(event.Where);
            return m.X <= 0 ? -1 : m.X >= Size.X - 1 ? 1 : 0;
        };
        auto mousePos = [&] {
            const TPoint m = MakeLocal(event.Where);
            return std::clamp(std::max(m.X, 1) + FirstPos - 1, 0, static_cast<int>(Data.size()));
        };
        int delta = mouseDelta();
        if (CanScroll(delta)) {
            // A press on an arrow scrolls, and keeps scrolling while the button is held.
            do {
                if (CanScroll(delta)) {
                    FirstPos += delta;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseAuto));
        } else if (event.Double) {
            SelectAll(true);
        } else {
            const int anchor = mousePos();
            do {
                if (event.What == evMouseAuto) {
                    delta = mouseDelta();
                    if (CanScroll(delta)) FirstPos += delta;
                }
                CurPos = mousePos();
                SelStart = std::min(anchor, CurPos);
                SelEnd = std::max(anchor, CurPos);
                DrawView();
            } while (MouseEvent(event, evMouseMove | evMouseAuto));
        }
        ClearEvent(event);
        return;
    }

    if (event.What != evKeyDown) return;
    const uint16_t key = CtrlToArrow(event.KeyCode);
    bool extendBlock = false;
    int anchor = 0;
    if (IsPadKey(static_cast<uint8_t>(key >> 8)) && (event.ShiftState & kbShift) != 0) {
        extendBlock = true;
        // Extend the selection from its end away from the cursor; without one, from the
        // cursor.
        if (SelStart == SelEnd)
            anchor = CurPos;
        else
            anchor = CurPos == SelEnd ? SelStart : SelEnd;
    }
    auto deleteSelect = [&] {
        if (SelStart < SelEnd) {
            Data.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelEnd - SelStart));
            CurPos = SelStart;
        }
    };

    switch (key) {
    case kbLeft:
        if (CurPos > 0) --CurPos;
        break;
    case kbRight:
        if (CurPos < len) ++CurPos;
        break;
    case kbHome:
        CurPos = 0;
        break;
    case kbEnd:
        CurPos = len;
        break;
    case kbBack:
        if (SelStart < SelEnd) {
            deleteSelect();
        } else if (CurPos > 0) {
            Data.erase(static_cast<size_t>(CurPos - 1), 1);
            --CurPos;
            if (FirstPos > 0) --FirstPos;
        }
        break;
    case kbDel:
        if (SelStart == SelEnd && CurPos < len) {
            SelStart = CurPos;
            SelEnd = CurPos + 1;
        }
        deleteSelect();
        break;
    case kbIns:
        SetState(sfCursorIns, (State & sfCursorIns) == 0);
        break;
    default: {
        const uint8_t c = event.CharCode();
        if (c >= ' ' && !extendBlock) {
            if ((State & sfCursorIns) != 0 && SelStart == SelEnd) {
                // Overwriting: the character under the cursor goes.
                if (CurPos < static_cast<int>(Data.size())) Data.erase(static_cast<size_t>(CurPos), 1);
            } else {
                deleteSelect();
            }
            if (static_cast<int>(Data.size()) < MaxLen) {
                if (FirstPos > CurPos) FirstPos = CurPos;
                Data.insert(static_cast<size_t>(CurPos), 1, static_cast<char>(c));
                ++CurPos;
            }
        } else if (c == 0x19) {  // Ctrl-Y clears the line
            Data.clear();
            CurPos = 0;
        } else {
            return;
        }
        break;
    }
    }
    if (extendBlock) {
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
    } else {
        SelStart = 0;
        SelEnd = 0;
    }
    CurPos = std::clamp(CurPos, 0, static_cast<int>(Data.size()));
    if (FirstPos > CurPos) FirstPos = CurPos;
    FirstPos = std::clamp(std::max(FirstPos, CurPos - Size.X + 2), 0, CurPos);
    DrawView();
    ClearEvent(event);
}
