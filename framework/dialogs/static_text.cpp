#include "framework/dialogs/static_text.h"

namespace {
bool IsLineEnd(uint8_t c) { return c == 13 || c == 10; }
}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string text) : TView(bounds), Text(std::move(text)) {}

const TPalette& TStaticText::GetPalette() const
{
    static const TPalette palette = MakePalette({6});
    return palette;
}

std::string TStaticText::GetText() { return Text; }

void TStaticText::Draw() { DrawText(static_cast<uint8_t>(GetColor(1))); }

void TStaticText::DrawText(uint8_t attr)
{
    const std::string s = GetText();
    const int l = static_cast<int>(s.size());
    const int width = Size.X;
    auto at = [&](int i) { return static_cast<uint8_t>(s[i]); };
    int p = 0;
    bool center = false;
    TDrawBuffer b;
    for (int y = 0; y < Size.Y; ++y) {
        b.MoveChar(0, ' ', attr, width);
        if (p < l) {
            if (at(p) == 3) {
                center = true;
                ++p;
            }
            // Take words (each with the blanks before it) while the line has room and
            // does not end; j remembers where the last word taken began.
            const int i = p;
            int j;
            do {
                j = p;
                while (p < l && at(p) == ' ') ++p;
                while (p < l && at(p) != ' ' && !IsLineEnd(at(p))) ++p;
            } while (p < l && p < i + width && !IsLineEnd(at(p)));
            if (p > i + width) p = j > i ? j : i + width;
            const int start = center ? (width - p + i) / 2 : 0;
            b.MoveBytes(start, reinterpret_cast<const uint8_t*>(s.data()) + i, attr, p - i);
            while (p < l && at(p) == ' ') ++p;
            if (p < l && IsLineEnd(at(p))) {
                // One break for CR, LF, CR LF and LF CR alike: the other byte of a pair
                // is skipped.
                center = false;
                const uint8_t first = at(p++);
                if (p < l && IsLineEnd(at(p)) && at(p) != first) ++p;
            }
        }
        WriteLine(0, y, width, 1, b);
    }
}
