/*
 * Shows one THelpTopic in a scroller. LayOut wraps the topic to the view's width and turns each
 * cross reference into TKeyPiece entries in keys_, which Draw colours and CrossRefAt hit-tests.
 * Selected indexes the topic's references; Tab moves it, and Enter or a double click follows it
 * through SwitchToTopic, which records context, scroll offset and selection in history_ for
 * GoBack. keys_ must be rebuilt by LayOut whenever the topic or the width changes, as ShowTopic
 * and ChangeBounds do.
 */
#include "framework/help/help_viewer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "framework/help/help_file.h"
#include "framework/views/group.h"

THelpViewer::THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, THelpFile* file,
                         uint16_t context)
    : TScroller(bounds, hScrollBar, vScrollBar), HFile(file)
{
    GrowMode = gfGrowHiX | gfGrowHiY;
    ShowTopic(context);
}

const TPalette& THelpViewer::GetPalette() const
{
    static const TPalette palette = MakePalette({6, 7, 8});
    return palette;
}

void THelpViewer::ShowTopic(uint16_t context)
{
    Topic = HFile != nullptr ? HFile->GetTopic(context) : std::make_unique<THelpTopic>();
    Context = context;
    Selected = Topic->GetNumCrossRefs() > 0 ? 0 : -1;
    LayOut();
    ScrollTo(0, 0);
}

void THelpViewer::SwitchToTopic(uint16_t context)
{
    history_.push_back({Context, Delta, Selected});
    if (history_.size() > kMaxHistory) history_.erase(history_.begin());
    // DrawLock is raised while ShowTopic lays out and scrolls, and the view is drawn once at the
    // end with DrawView.
    ++DrawLock;
    ShowTopic(context);
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

bool THelpViewer::GoBack()
{
    if (history_.empty()) return false;
    const THistoryEntry entry = history_.back();
    history_.pop_back();
    ++DrawLock;
    ShowTopic(entry.Context);
    // ShowTopic has already selected reference 0; the remembered selection is kept only if it
    // still exists in the topic.
    if (entry.Selected >= 0 && entry.Selected < Topic->GetNumCrossRefs()) Selected = entry.Selected;
    // Scrolling comes after ShowTopic, whose LayOut set the limits for this topic.
    ScrollTo(entry.Delta.X, entry.Delta.Y);
    --DrawLock;
    DrawFlag = false;
    DrawView();
    return true;
}

void THelpViewer::LayOut()
{
    // SetWidth turns a view width below 1 into 1, so the width is read back from the topic.
    Topic->SetWidth(Size.X);
    const int width = Topic->GetWidth();
    const int lines = Topic->NumLines(width);
    // Fixed lines may be wider than the view; the horizontal bar reaches their ends.
    int widest = 0;
    for (int i = 0; i < lines; ++i) widest = std::max(widest, static_cast<int>(Topic->GetLine(i, width).size()));

    keys_.clear();
    for (int i = 0; i < Topic->GetNumCrossRefs(); ++i) AddPieces(i);
    // Draw walks keys_ with lower_bound and then one forward pass, so the pieces must be ordered
    // by line and then by column.
    std::stable_sort(keys_.begin(), keys_.end(), [](const TKeyPiece& a, const TKeyPiece& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    SetLimit(widest, lines);
}

void THelpViewer::AddPieces(int ref)
{
    TPoint loc;
    int length = 0;
    uint16_t target = 0;
    Topic->GetCrossRef(ref, loc, length, target);
    if (length <= 0) return;
    keys_.push_back({ref, loc.Y, loc.X, length});

    // GetCrossRef tells only the part on the reference's first line. A reference wider
    // than the line is broken like any text: its rest begins each following line, after
    // the blanks dropped at the break. Following it keeps the whole keyword coloured and
    // clickable in a narrow window.
    const int width = Topic->GetWidth();
    const THelpCrossRef& r = Topic->CrossRefs()[static_cast<size_t>(ref)];
    const std::string& paragraph = Topic->Paragraphs()[static_cast<size_t>(r.Paragraph)].Text;
    const std::string_view whole = std::string_view(paragraph).substr(static_cast<size_t>(r.Offset),
                                                                      static_cast<size_t>(r.Length));
    const std::string firstLine = Topic->GetLine(loc.Y, width);
    // The first part starts past the reference's leading blanks when those were dropped
    // at a break.
    size_t shown = 0;
    if (whole.front() == ' ' && static_cast<size_t>(loc.X) < firstLine.size() &&
        firstLine[static_cast<size_t>(loc.X)] != ' ') {
        // shown skips the leading blanks, which GetCrossRef already left out of length.
        shown = whole.find_first_not_of(' ');
        if (shown == std::string_view::npos) return;
    }
    shown += static_cast<size_t>(length);
    if (shown >= whole.size()) return;
    std::string_view rest = whole.substr(shown);
    const int lines = Topic->NumLines(width);
    // At width 20, "Arbeiten mit sehr langen Verweisen" gives 17 bytes on its first line; the
    // rest, after its leading blank, matches all 16 bytes of the next line "langen Verweisen", so
    // that piece is added and nothing is left.
    for (int line = loc.Y + 1; line < lines; ++line) {
        const size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return;
        rest.remove_prefix(start);
        const std::string text = Topic->GetLine(line, width);
        size_t n = 0;
        while (n < rest.size() && n < text.size() && rest[n] == text[n]) ++n;
        // The line must hold the rest up to its own end or the reference's; anything else
        // is not this reference's continuation.
        if (n == 0 || (n < rest.size() && n < text.size())) return;
        // A continuation always starts at column 0, since a wrapped line begins right after the
        // dropped blanks.
        keys_.push_back({ref, line, 0, static_cast<int>(n)});
        rest.remove_prefix(n);
        if (rest.empty()) return;
    }
}

bool THelpViewer::SelectedVisible() const
{
    for (const TKeyPiece& k : keys_) {
        if (k.Ref != Selected) continue;
        if (k.Line >= Delta.Y && k.Line < Delta.Y + Size.Y && k.Column < Delta.X + Size.X &&
            k.Column + k.Length > Delta.X)
            return true;
    }
    return false;
}

void THelpViewer::MakeSelectVisible()
{
    if (Selected < 0) return;
    TPoint loc;
    int length = 0;
    uint16_t ref = 0;
    Topic->GetCrossRef(Selected, loc, length, ref);
    TPoint d = Delta;
    // A start left of the view becomes the left edge; an end past the right edge scrolls just far
    // enough to show it, but never past the start. With loc.X 30, length 12, width 20 and d.X 0,
    // min(30, 22) gives 22, which shows columns 22 to 41.
    if (loc.X < d.X)
        d.X = loc.X;
    else if (loc.X + length > d.X + Size.X)
        d.X = std::min(loc.X, loc.X + length - Size.X);
    // Vertically the line becomes the top or the bottom row, depending on which edge it lay
    // beyond.
    if (loc.Y < d.Y)
        d.Y = loc.Y;
    else if (loc.Y >= d.Y + Size.Y)
        d.Y = loc.Y - Size.Y + 1;
    if (d != Delta) ScrollTo(d.X, d.Y);
}

int THelpViewer::CrossRefAt(TPoint local) const
{
    if (local.X < 0 || local.Y < 0 || local.X >= Size.X || local.Y >= Size.Y) return -1;
    const int line = local.Y + Delta.Y;
    const int column = local.X + Delta.X;
    for (const TKeyPiece& k : keys_)
        if (k.Line == line && column >= k.Column && column < k.Column + k.Length) return k.Ref;
    return -1;
}

void THelpViewer::ChangeBounds(const TRect& bounds)
{
    // Visibility is judged before SetBounds and LayOut, with the old size and pieces; a selection
    // that was out of view is not scrolled to.
    const bool keepSelection = SelectedVisible();
    SetBounds(bounds);
    ++DrawLock;
    LayOut();
    if (keepSelection) MakeSelectVisible();
    --DrawLock;
    DrawFlag = false;
    DrawView();
}

void THelpViewer::Draw()
{
    const uint8_t normalColor = static_cast<uint8_t>(GetColor(1));
    const uint8_t keywordColor = static_cast<uint8_t>(GetColor(2));
    const uint8_t selectedColor = static_cast<uint8_t>(GetColor(3));
    const int width = Topic->GetWidth();

    // This finds the first piece at or below the top line; the iterator then moves forward with
    // the rows, since keys_ is ordered by line.
    auto key = std::lower_bound(keys_.begin(), keys_.end(), Delta.Y,
                                [](const TKeyPiece& k, int line) { return k.Line < line; });
    for (int y = 0; y < Size.Y; ++y) {
        const int line = Delta.Y + y;
        TDrawBuffer b;
        // Blanks fill the row first, so a short line or a row past the topic's end shows only the
        // normal colour.
        b.MoveChar(0, ' ', normalColor, Size.X);
        const std::string text = Topic->GetLine(line, width);
        if (Delta.X < static_cast<int>(text.size()))
            b.MoveStr(0, std::string_view(text).substr(static_cast<size_t>(Delta.X), static_cast<size_t>(Size.X)),
                      normalColor);
        for (; key != keys_.end() && key->Line == line; ++key) {
            const uint8_t color = key->Ref == Selected ? selectedColor : keywordColor;
            const int from = std::max(0, key->Column - Delta.X);
            const int to = std::min(Size.X, key->Column + key->Length - Delta.X);
            for (int x = from; x < to; ++x) b.PutAttribute(x, color);
        }
        WriteLine(0, y, Size.X, 1, b);
    }
}

void THelpViewer::HandleEvent(TEvent& event)
{
    TScroller::HandleEvent(event);
    const int count = Topic->GetNumCrossRefs();
    auto follow = [&] {
        TPoint loc;
        int length = 0;
        uint16_t ref = 0;
        Topic->GetCrossRef(Selected, loc, length, ref);
        SwitchToTopic(ref);
    };

    if (event.What == evKeyDown) {
        switch (event.KeyCode) {
        case kbTab:
        case kbShiftTab:
            if (count > 0) {
                // Adding count - 1 steps back by one without a negative remainder: with 3
                // references, Shift-Tab from 0 gives (0 + 2) % 3 = 2.
                Selected = (Selected + (event.KeyCode == kbTab ? 1 : count - 1)) % count;
                ++DrawLock;
                MakeSelectVisible();
                --DrawLock;
                DrawFlag = false;
                DrawView();
            }
            break;
        case kbEnter:
            if (Selected >= 0) follow();
            break;
        case kbAltF1:
        case kbBack:
            GoBack();
            break;
        case kbEsc: {
            // Esc sends cmClose to the owner window rather than closing the viewer itself.
            const TEvent close = TEvent::Message(evCommand, cmClose, Owner);
            PutEvent(close);
            break;
        }
        default:
            // Other keys return without ClearEvent, so they stay available to other views.
            return;
        }
        ClearEvent(event);
    } else if (event.What == evMouseDown) {
        const int ref = CrossRefAt(MakeLocal(event.Where));
        if (ref < 0) return;
        Selected = ref;
        DrawView();
        if (event.Double) follow();
        ClearEvent(event);
    }
}
