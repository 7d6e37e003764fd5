/*
 * Tests the gap buffer behind a text editor: its line and column primitives, editing with one open
 * undo edit, update requests, and capacity under a fixed or a growing array. TestBuffer overrides
 * the buffer's virtual hooks to choose the resize policy, record update flags, and count or fail
 * array requests. HookRecorder swaps out the global dialog hook to catch out-of-memory requests.
 * Helpers load text, place cursor and selection from marker strings and render them back, so most
 * tests compare marker strings before and after an edit. A randomized check replays each edit on a
 * plain-string Model and compares every field after every step, with the gap scrambled and
 * poisoned while primitives are queried.
 */
#include "editor/text_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_dialog_hook.h"
#include "framework/core/commands.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer the region becomes unaddressable, so any read of it stops the run;
// without the sanitizer the macros only evaluate and drop their arguments.
#define KLX_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define KLX_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define KLX_POISON(addr, size) ((void)(addr), (void)(size))
#define KLX_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

namespace {

// A buffer as a view would use it, with switches for the policy and the hooks.
class TestBuffer : public TTextBuffer {
public:
    // Construction switches: the starting capacity, whether ResizeBuffer follows the growing
    // policy, and whether array requests fail from the very first one.
    struct Options {
        uint32_t capacity = BufferStep;
        bool growing = false;
        bool failAllocations = false;
    };
    TestBuffer() : TestBuffer(Options{}) {}
    // InitBuffer runs in the derived constructor, so the overridden NewArray already counts and
    // can fail there; updates is cleared afterwards so tests see only requests caused by their own
    // actions.
    explicit TestBuffer(Options o)
        : TTextBuffer(o.capacity), growing(o.growing), failAllocations(o.failAllocations)
    {
        InitBuffer();
        updates = 0;
    }

    // growing selects GrowingResize; otherwise the base class decides, which in these tests leaves
    // a fixed array at its size.
    bool ResizeBuffer(uint32_t newSize) override
    {
        return growing ? GrowingResize(newSize) : TTextBuffer::ResizeBuffer(newSize);
    }
    // Flags accumulate with OR until a test clears updates, so an action that asks twice still
    // shows each flag once.
    void RequestUpdate(uint8_t flags) override { updates |= flags; }
    int ViewHeight() const override { return height; }
    bool IsClipboard() const override { return clipboard; }
    // Both array requests count toward allocations and return null when failAllocations is set or
    // the size exceeds memoryLimit, which lets tests run out of memory without using real memory.
    uint8_t* NewArray(uint32_t size) override
    {
        ++allocations;
        return failAllocations || size > memoryLimit ? nullptr : TTextBuffer::NewArray(size);
    }
    uint8_t* ResizeArray(uint8_t* array, uint32_t size) override
    {
        ++allocations;
        return failAllocations || size > memoryLimit ? nullptr : TTextBuffer::ResizeArray(array, size);
    }
    using TTextBuffer::GrowingResize;
    using TTextBuffer::GrowthFor;

    bool growing;
    bool failAllocations;
    uint32_t memoryLimit = UINT32_MAX;  // larger arrays cannot be had
    int allocations = 0;                // arrays asked for, new or resized
    // Read through IsClipboard; a clipboard buffer keeps an inserted copy selected and stays
    // unmodified, as InsertFromEditorCopiesTheOtherSelection checks.
    bool clipboard = false;
    // View height in lines, used when the scroll line is clamped after lines disappear.
    int height = 1;
    // Bit set of ufLine, ufView and ufCursor requested since the last reset.
    uint8_t updates = 0;
};

// Records every request to the editor's dialog hook while it lives.
class HookRecorder {
public:
    // Saves the current hook, empties the shared record, then installs a hook that appends each
    // request and answers cmOK.
    HookRecorder() : saved_(EditorDialogHook)
    {
        calls().clear();
        // The lambda captures nothing and reaches the record only through the static calls(), so
        // it fits the hook's plain (int, void*) form.
        EditorDialogHook = [](int kind, void* info) -> uint16_t {
            calls().push_back({kind, info});
            return cmOK;
        };
    }
    // Restores the saved hook, so later tests see the default that answers cmCancel.
    ~HookRecorder() { EditorDialogHook = saved_; }
    struct Call {
        int kind;
        void* info;
    };
    // One record shared by all recorders; two alive at once would write into the same vector.
    static std::vector<Call>& calls()
    {
        static std::vector<Call> c;
        return c;
    }

private:
    TEditorDialog saved_;
};

// The text in order: the bytes before the gap, then the bytes after it.
std::string Text(const TTextBuffer& b)
{
    // An empty text reads nothing, which also covers a buffer whose allocation failed and whose
    // Buffer is null.
    if (b.TextLength == 0) return {};
    const auto* bytes = reinterpret_cast<const char*>(b.Buffer);
    // Example: text "abcd" with the cursor at 2 and a 4-byte gap keeps "ab" at 0..1, the gap at
    // 2..5 and "cd" at 6..7.
    return std::string(bytes, b.CursorOfs) +
           std::string(bytes + b.CursorOfs + b.GapLength, b.TextLength - b.CursorOfs);
}

// Makes text the buffer's content the way a loader does: bytes at the end of the array,
// then ResetText.
void Load(TestBuffer& b, std::string_view text)
{
    const auto n = static_cast<uint32_t>(text.size());
    ASSERT_TRUE(b.ResizeBuffer(n)) << "text of " << n << " bytes does not fit";
    // Copying to the array end leaves all free space in front of the text; a zero-length copy is
    // skipped so an array that may be null is not touched.
    if (n > 0) std::memcpy(b.Buffer + b.Capacity - n, text.data(), n);
    b.ResetText(n);
    // Requests made while loading are dropped so the test counts only its own.
    b.updates = 0;
}

// "Text with markers": | is the cursor, [ and ] enclose the selection.
struct Marked {
    std::string text;
    uint32_t cursor = 0;
    uint32_t selStart = 0;
    uint32_t selEnd = 0;
};

// Example: "a[bc|]d" yields text "abcd", selStart 1, cursor 3 and selEnd 3.
Marked Parse(std::string_view marked)
{
    Marked m;
    bool haveSel = false;
    for (char c : marked) {
        const auto at = static_cast<uint32_t>(m.text.size());
        if (c == '|')
            m.cursor = at;
        else if (c == '[')
            m.selStart = at, haveSel = true;
        else if (c == ']')
            m.selEnd = at;
        else
            m.text += c;
    }
    // Without brackets the selection is empty at the cursor.
    if (!haveSel) m.selStart = m.selEnd = m.cursor;
    return m;
}

// Loads the marked text and places cursor and selection as marked (the gap moves, so no
// undo information is left).
void Place(TestBuffer& b, std::string_view marked)
{
    const Marked m = Parse(marked);
    Load(b, m.text);
    // The cursor goes to the selection start only when it was marked there and the selection has
    // length; for an empty selection both ends are the same offset.
    b.SelectRange(m.selStart, m.selEnd, m.cursor == m.selStart && m.selStart != m.selEnd);
    // Cleared so the edit under test is the first change the buffer sees.
    b.Modified = false;
    b.updates = 0;
}

// Inverse of Parse: ']' follows a cursor at SelEnd and '[' precedes a cursor at SelStart, so
// "a[bc|]d" and "a[|bc]d" round-trip; an empty selection away from the cursor does not show.
std::string Render(const TTextBuffer& b)
{
    const std::string text = Text(b);
    std::string out;
    const bool sel = b.SelStart != b.SelEnd;
    // The loop runs one past the last byte so markers after the text are written too.
    for (uint32_t p = 0; p <= text.size(); ++p) {
        if (sel && p == b.SelEnd) {
            if (p == b.CursorOfs) out += '|';
            out += ']';
        } else if (sel && p == b.SelStart) {
            out += '[';
            if (p == b.CursorOfs) out += '|';
        } else if (p == b.CursorOfs) {
            out += '|';
        }
        if (p < text.size()) out += text[p];
    }
    return out;
}

// Counts CR bytes in [from, to); in these rules an LF alone never ends a line.
uint32_t CountCr(std::string_view s, size_t from, size_t to)
{
    return static_cast<uint32_t>(std::count(s.begin() + from, s.begin() + to, '\r'));
}

// Independent line and column rules on a plain string, for the model checks.
uint32_t ModelLineStart(const std::string& t, uint32_t p, uint32_t cursor)
{
    // The line starts after the last CR before p; an LF right after that CR belongs to the line
    // end and is skipped, unless it lies at the cursor or at the text end. Example: "a\r\nb" at p
    // 4 finds the CR at 1 and skips the LF at 2, giving 3.
    if (p == 0) return 0;
    const size_t cr = t.rfind('\r', p - 1);
    if (cr == std::string::npos) return 0;
    uint32_t s = static_cast<uint32_t>(cr) + 1;
    if (s != cursor && s != t.size() && t[s] == '\n') ++s;
    return s;
}
// The line ends at the next CR at or after p, or at the text end.
uint32_t ModelLineEnd(const std::string& t, uint32_t p)
{
    const size_t cr = t.find('\r', p);
    return cr == std::string::npos ? static_cast<uint32_t>(t.size()) : static_cast<uint32_t>(cr);
}
int ModelColumn(const std::string& t, uint32_t s, uint32_t p)
{
    int col = 0;
    // Each TAB advances to the next multiple of eight: at column 5, (5|7)+1 gives 8; at column 8
    // it gives 16.
    for (uint32_t i = s; i < p; ++i) col = t[i] == '\t' ? (col | 7) + 1 : col + 1;
    return col;
}
// True only strictly inside a CR LF pair, the one place the cursor commands never stop.
bool BetweenCrLf(const std::string& t, uint32_t p)
{
    return p > 0 && p < t.size() && t[p - 1] == '\r' && t[p] == '\n';
}

// Every invariant of the buffer, checked from the outside against the text it reports.
void CheckInvariants(const TTextBuffer& b)
{
    // The offsets nest: the selection inside the text, the text inside the array, and the gap is
    // exactly the unused capacity.
    ASSERT_LE(b.SelStart, b.SelEnd);
    ASSERT_LE(b.SelEnd, b.TextLength);
    ASSERT_LE(b.TextLength, b.Capacity);
    ASSERT_LE(b.CursorOfs, b.TextLength);
    ASSERT_EQ(b.GapLength, b.Capacity - b.TextLength);
    ASSERT_TRUE(b.Capacity == 0 || b.Buffer != nullptr);
    if (b.SelStart != b.SelEnd) {
        EXPECT_TRUE(b.CursorOfs == b.SelStart || b.CursorOfs == b.SelEnd);
    }
    // Typed bytes of the open edit lie directly before the cursor and the deleted bytes saved for
    // it live inside the gap, so neither count can exceed its container.
    EXPECT_LE(b.UndoInserted, b.CursorOfs);
    EXPECT_LE(b.UndoDeleted, b.GapLength);
    const std::string t = Text(b);
    // Lines are counted from CRs alone, one more than the CRs, so an empty text has one line.
    EXPECT_EQ(b.Extent.Y, static_cast<int>(CountCr(t, 0, t.size())) + 1);
    EXPECT_EQ(b.Extent.X, 512);
    EXPECT_EQ(b.CursorPos.Y, static_cast<int>(CountCr(t, 0, b.CursorOfs)));
    // The cursor column is checked twice, against the independent model and against the buffer's
    // own primitives, and both must agree with the cached CursorPos.
    const uint32_t lineStart = ModelLineStart(t, b.CursorOfs, b.CursorOfs);
    EXPECT_EQ(b.CursorPos.X, ModelColumn(t, lineStart, b.CursorOfs));
    EXPECT_EQ(b.CursorPos.X, b.ColumnOf(b.LineStartOf(b.CursorOfs), b.CursorOfs));
    // TopLineOfs must be the start of line TopLine: the view draws from it.
    ASSERT_LE(b.TopLineOfs, b.TextLength);
    // TopLine must equal the number of CRs before TopLineOfs.
    EXPECT_EQ(b.TopLine, static_cast<int>(CountCr(t, 0, b.TopLineOfs)));
    const uint32_t s = b.TopLineOfs;
    // A line start directly follows either a CR or a CR LF pair.
    EXPECT_TRUE(s == 0 || t[s - 1] == '\r' || (s >= 2 && t[s - 2] == '\r' && t[s - 1] == '\n'))
        << "TopLineOfs " << s << " is not a line start";
    EXPECT_GE(b.ScrollPos.Y, 0);
}

// Runs fn with the cursor (and so the gap) at every offset of text that is not between a
// CR and its LF, so that results cannot depend on where the gap lies.
void ForEachGap(std::string_view text, const std::function<void(TestBuffer&)>& fn)
{
    // Each offset gets a fresh buffer; the cursor offset is where the gap lies, so every primitive
    // runs with the gap before, inside and after each byte of interest.
    const std::string t(text);
    for (uint32_t c = 0; c <= t.size(); ++c) {
        if (BetweenCrLf(t, c)) continue;
        TestBuffer b;
        Load(b, t);
        b.SelectRange(c, c, false);
        SCOPED_TRACE("gap at " + std::to_string(c));
        fn(b);
    }
}

// ---------------------------------------------------------------------------------------

TEST(WordCharSet, Holds119ValuesAndNoSeparators)
{
    // Checks the table's count and spot values: each value in the first list must be a word byte,
    // each in the second must not.
    EXPECT_EQ(std::count(WordCharSet.begin(), WordCharSet.end(), true), 119);
    for (int c : {0x22, 0x28, 0x29, 0x30, 0x39, 0x3C, 0x3E, 0x41, 0x5A, 0x5B, 0x5D, 0x5F, 0x61,
                  0x7A, 0x80, 0x9A, 0xA0, 0xA6, 0xE0, 0xE1, 0xEE})
        EXPECT_TRUE(WordCharSet[c]) << std::hex << c;
    for (int c : {0x00, 0x09, 0x0A, 0x0D, 0x20, 0x21, 0x23, 0x2A, 0x2F, 0x3A, 0x3D, 0x3F, 0x40,
                  0x5C, 0x5E, 0x60, 0x7B, 0x7F, 0x9B, 0x9F, 0xA7, 0xDF, 0xEF, 0xFF})
        EXPECT_FALSE(WordCharSet[c]) << std::hex << c;
}

TEST(EditorDialogHook, AnswersCancelUntilReplaced)
{
    // Runs with no HookRecorder alive, so it sees the default hook for every kind in the range.
    for (int kind = dkOutOfMemory; kind <= dkMarginTooSmall; ++kind)
        EXPECT_EQ(EditorDialogHook(kind, nullptr), cmCancel) << kind;
}

// ---- primitives

// The line ends are counted eight bytes at a time: every count, every start and length,
// and runs long enough that the per-byte sums must be taken before they overflow.
TEST(TextBufferPrimitives, CountLineBreaksCountsEveryCr)
{
    // A fixed seed gives the same random text on every run.
    std::mt19937 rng(7);
    std::string bytes(6000, 'x');
    for (char& c : bytes) c = "\r\r\nx\x8D\x0D"[rng() % 6];
    for (const std::string& text : {bytes, std::string(6000, '\r'), std::string(6000, '\x8D')}) {
        // Start offsets 0 to 8 place the run at every alignment of an eight-byte word; lengths 0,
        // 1, 7, 8 and 9 cover empty, partial and just-over-one-word runs, the larger ones the long
        // counts.
        for (uint32_t from = 0; from < 9; ++from) {
            for (uint32_t n : {0u, 1u, 7u, 8u, 9u, 2040u, 2041u, 5000u}) {
                const auto* p = reinterpret_cast<const uint8_t*>(text.data()) + from;
                // The result must match a plain std::count of CR bytes over the same range.
                ASSERT_EQ(TTextBuffer::CountLineBreaks(p, n),
                          static_cast<uint32_t>(std::count(text.begin() + from, text.begin() + from + n, '\r')))
                    << from << " " << n;
            }
        }
    }
}

TEST(TextBufferPrimitives, CrLfIsOneCharacterAndPartOfTheLineEnd)
{
    ForEachGap("ab\r\ncd", [](TestBuffer& b) {
        EXPECT_EQ(b.Extent.Y, 2);
        EXPECT_EQ(b.NextCharPos(2), 4u);
        EXPECT_EQ(b.PrevCharPos(4), 2u);
        EXPECT_EQ(b.LineStartOf(4), 4u);
        EXPECT_EQ(b.LineEndOf(0), 2u);
        EXPECT_EQ(b.LineStartOf(2), 0u);
        EXPECT_EQ(b.LineEndOf(4), 6u);
        EXPECT_EQ(b.LineStartOf(6), 4u);
        EXPECT_EQ(b.NextLineStart(1), 4u);
        EXPECT_EQ(b.PrevLineStart(4), 0u);
        // Offsets at or past the text end clamp to it, and offsets near the start clamp to 0.
        EXPECT_EQ(b.NextCharPos(6), 6u);
        EXPECT_EQ(b.NextCharPos(99), 6u);
        EXPECT_EQ(b.PrevCharPos(0), 0u);
        EXPECT_EQ(b.PrevCharPos(1), 0u);
        EXPECT_EQ(b.CharAt(2), '\r');
        EXPECT_EQ(b.CharAt(5), 'd');
        // CharAt at the text end yields 0.
        EXPECT_EQ(b.CharAt(6), 0);
    });
}

TEST(TextBufferPrimitives, LineStartKeepsTheLfAtTheCursorOrTheTextEnd)
{
    TestBuffer b;
    Place(b, "|a\r\nb");
    EXPECT_EQ(b.LineStartOf(4), 3u);
    Place(b, "a\r|\nb");  // typed CR before an LF: the cursor's line starts at the LF
    EXPECT_EQ(b.LineStartOf(4), 2u);
    EXPECT_EQ(b.CursorPos, (TPoint{0, 1}));
    // An offset at the text end right after a CR is itself the start of an empty line.
    Place(b, "|a\r");
    EXPECT_EQ(b.LineStartOf(2), 2u);
    Place(b, "|\nab");  // no CR before: the LF is a character of the first line
    EXPECT_EQ(b.LineStartOf(3), 0u);
    // The LF counts as one column like any other byte.
    EXPECT_EQ(b.ColumnOf(b.LineStartOf(3), 3), 3);
}

TEST(TextBufferPrimitives, LfOnlyTextIsOneLine)
{
    ForEachGap("one\ntwo\nthree", [](TestBuffer& b) {
        // Only CR breaks lines, so the LFs are plain characters: one line of 13 bytes, column 8
        // after eight bytes, and a move down stops at the end.
        EXPECT_EQ(b.Extent.Y, 1);
        EXPECT_EQ(b.LineEndOf(0), 13u);
        EXPECT_EQ(b.LineStartOf(13), 0u);
        EXPECT_EQ(b.NextLineStart(0), 13u);
        EXPECT_EQ(b.NextCharPos(3), 4u);
        EXPECT_EQ(b.ColumnOf(0, 8), 8);
        EXPECT_EQ(b.MoveLines(2, 1), 13u);
    });
}

TEST(TextBufferPrimitives, TabColumns)
{
    struct Case {
        const char* text;
        uint32_t p;
        int column;
    };
    // Each case is checked both ways, ColumnOf from offset to column and OffsetAtColumn back; in
    // "abcde\tx" offset 6 lies after the TAB, at column 8.
    const Case cases[] = {
        {"\tx", 1, 8},          {"abcde\tx", 5, 5},   {"abcde\tx", 6, 8},
        {"abcde\tx", 7, 9},     {"abcdefgh\tx", 9, 16}, {"a\t\tb", 3, 16},
        {"a\t\tb", 4, 17},      {"abcdefg\tx", 8, 8},
    };
    for (const Case& c : cases) {
        ForEachGap(c.text, [&c](TestBuffer& b) {
            EXPECT_EQ(b.ColumnOf(0, c.p), c.column) << c.text << " at " << c.p;
            EXPECT_EQ(b.OffsetAtColumn(0, c.column), c.p) << c.text << " column " << c.column;
        });
    }
    ForEachGap("abcde\tx\r\nyz", [](TestBuffer& b) {
        EXPECT_EQ(b.OffsetAtColumn(0, 6), 5u);  // inside the TAB: the TAB itself
        EXPECT_EQ(b.OffsetAtColumn(0, 7), 5u);
        EXPECT_EQ(b.OffsetAtColumn(0, 50), 7u);  // stops at the CR
        EXPECT_EQ(b.OffsetAtColumn(9, 50), 11u);  // stops at the text end
        EXPECT_EQ(b.OffsetAtColumn(9, 0), 9u);
        EXPECT_EQ(b.OffsetAtColumn(9, -3), 9u);
        EXPECT_EQ(b.ColumnOf(9, 3), 0);  // start after p
    });
}

TEST(TextBufferPrimitives, MoveLinesKeepsTheColumnOnlyWithinOneMove)
{
    // line 0: 12 chars, line 1: 4 chars, line 2: 16 chars, line 3: "\tlast"
    const std::string t = "0123456789AB\r\nabcd\r\n0123456789ABCDEF\r\n\tlast";
    // Each line start follows its CR LF: 12 + 2 = 14, 14 + 4 + 2 = 20, 20 + 16 + 2 = 38.
    const uint32_t l1 = 14, l2 = 20, l3 = 38, end = static_cast<uint32_t>(t.size());
    ForEachGap(t, [&](TestBuffer& b) {
        const uint32_t down1 = b.MoveLines(10, 1);
        EXPECT_EQ(down1, l1 + 4);  // end of the short line
        EXPECT_EQ(b.MoveLines(down1, 1), l2 + 4);  // column 4, not 10: nothing remembered
        EXPECT_EQ(b.MoveLines(10, 2), l2 + 10);
        EXPECT_EQ(b.MoveLines(l2 + 3, -2), 3u);
        EXPECT_EQ(b.MoveLines(5, -1), 0u);  // up from the first line: column lost
        EXPECT_EQ(b.MoveLines(l3 + 2, 1), end);
        // Moves beyond the last or first line clamp to the text end or start.
        EXPECT_EQ(b.MoveLines(7, 100), end);
        EXPECT_EQ(b.MoveLines(l2 + 3, -100), 0u);
        EXPECT_EQ(b.MoveLines(l2 + 3, 0), l2 + 3);
        EXPECT_EQ(b.MoveLines(l2 + 9, 1), l3 + 2);  // column 9 is inside "\tl" after the TAB
        EXPECT_EQ(b.MoveLines(l2 + 5, 1), l3);  // column 5 lies inside the TAB
    });
}

TEST(TextBufferPrimitives, WordMovement)
{
    // 0 foo, 5 bar, 8 CR LF, 10 two blanks, 12 baz, 16 grün (ü = 0x81 is a word char), 20 end
    const std::string t = "foo  bar\r\n  baz gr\x81n";
    // Pairs of start and expected stop: NextWordPos stops at the next word start, at a line end (5
    // to 8) or at the text end; PrevWordPos steps back over blanks and the line break to the
    // previous word start (10 to 5).
    const std::pair<uint32_t, uint32_t> next[] = {{0, 5},  {3, 5},   {5, 8},   {8, 12},
                                                  {12, 16}, {16, 20}, {20, 20}};
    const std::pair<uint32_t, uint32_t> prev[] = {{20, 16}, {16, 12}, {12, 5}, {10, 5},
                                                  {5, 0},   {2, 0},   {0, 0}};
    ForEachGap(t, [&](TestBuffer& b) {
        for (auto [from, to] : next) EXPECT_EQ(b.NextWordPos(from), to) << "next from " << from;
        for (auto [from, to] : prev) EXPECT_EQ(b.PrevWordPos(from), to) << "prev from " << from;
    });
    // Punctuation is a stop of its own: from 0 the next stop is the '.' at 1, then 'b' at 2.
    ForEachGap("a.b\t\tc", [](TestBuffer& b) {
        EXPECT_EQ(b.NextWordPos(0), 1u);
        EXPECT_EQ(b.NextWordPos(1), 2u);
        EXPECT_EQ(b.NextWordPos(2), 5u);  // TABs count as blanks
        EXPECT_EQ(b.PrevWordPos(5), 2u);
    });
}

// ---- editing and undo

void TypeText(TestBuffer& b, std::string_view s)
{
    // One byte per call, like typing, and each insertion must succeed.
    for (char c : s) EXPECT_TRUE(b.InsertChars(std::string_view(&c, 1), false));
}
// Both pass true, so an existing selection is deleted instead of the neighboring character, as the
// model check mirrors.
void Backspace(TestBuffer& b) { b.DeleteSpan(b.PrevCharPos(b.CursorOfs), b.CursorOfs, true); }
void Delete(TestBuffer& b) { b.DeleteSpan(b.CursorOfs, b.NextCharPos(b.CursorOfs), true); }

TEST(TextBufferUndo, EditsAndTheirUndo)
{
    struct Case {
        const char* name;
        const char* before;
        std::function<void(TestBuffer&)> edit;
        const char* after;
        const char* undone;
    };
    // Each case gives the text before, the edit, the text after and the text after one undo; undo
    // brings deleted bytes back selected with the cursor at their end, and removes inserted ones
    // leaving an empty selection.
    const Case cases[] = {
        {"type", "ab|cd", [](TestBuffer& b) { TypeText(b, "x"); }, "abx|cd", "ab|cd"},
        {"backspace", "ab|cd", Backspace, "a|cd", "a[b|]cd"},
        {"delete", "ab|cd", Delete, "ab|d", "ab[c|]d"},
        {"delete line end", "ab|\r\ncd", Delete, "ab|cd", "ab[\r\n|]cd"},
        {"backspace line end", "ab\r\n|cd", Backspace, "ab|cd", "ab[\r\n|]cd"},
        {"replace selection before cursor", "a[bc|]d",
         [](TestBuffer& b) { TypeText(b, "XY"); }, "aXY|d", "a[bc|]d"},
        {"replace selection after cursor", "a[|bc]d",
         [](TestBuffer& b) { TypeText(b, "XY"); }, "aXY|d", "a[bc|]d"},
        {"delete selection", "a[b\r\nc|]d", [](TestBuffer& b) { b.DeleteSelection(); }, "a|d",
         "a[b\r\nc|]d"},
        {"delete word", "ab|cd ef",
         [](TestBuffer& b) { b.DeleteSpan(b.CursorOfs, b.NextWordPos(b.CursorOfs), false); },
         "ab|ef", "ab[cd |]ef"},
        {"delete line", "x\r\nab|cd\r\ny",
         [](TestBuffer& b) {
             b.DeleteSpan(b.LineStartOf(b.CursorOfs), b.NextLineStart(b.CursorOfs), false);
         },
         "x\r\n|y", "x\r\n[abcd\r\n|]y"},
        {"insert selected", "ab|cd", [](TestBuffer& b) { b.InsertChars("XY", true); },
         "ab[XY|]cd", "ab|cd"},
        {"type over an empty selection away from the cursor", "ab|cd",
         [](TestBuffer& b) {
             b.SelEnd = b.SelStart = 0;  // as a refused insertion leaves it
             b.InsertChars("XY", true);
         },
         "ab[XY|]cd", "ab|cd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBuffer b;
        Place(b, c.before);
        c.edit(b);
        EXPECT_EQ(Render(b), c.after);
        CheckInvariants(b);
        EXPECT_TRUE(b.Modified);
        b.UndoLastEdit();
        EXPECT_EQ(Render(b), c.undone);
        CheckInvariants(b);
        // After an undo no edit remains open.
        EXPECT_EQ(b.UndoDeleted + b.UndoInserted, 0u);
        b.UndoLastEdit();  // an undo cannot be undone
        EXPECT_EQ(Render(b), c.undone);
    }
}

// Backspace removes bytes still counted in UndoInserted without saving them: inserted drops from 3
// to 1 and nothing is deleted, so undo only takes out x.
TEST(TextBufferUndo, BackspacesCancelTypedBytesWithoutSavingThem)
{
    TestBuffer b;
    Place(b, "ab|cd");
    TypeText(b, "xyz");
    EXPECT_EQ(b.UndoInserted, 3u);
    Backspace(b);
    Backspace(b);
    EXPECT_EQ(Render(b), "abx|cd");
    EXPECT_EQ(b.UndoDeleted, 0u);
    EXPECT_EQ(b.UndoInserted, 1u);
    b.UndoLastEdit();
    EXPECT_EQ(Render(b), "ab|cd");
    EXPECT_EQ(b.SelStart, 2u);
    EXPECT_EQ(b.SelEnd, 2u);
}

// Each Delete saves the byte after the cursor behind the earlier ones, so three deletes at one
// place make one undo that restores "bcd" selected.
TEST(TextBufferUndo, ThreeDeletesComeBackSelected)
{
    TestBuffer b;
    Place(b, "a|bcdef");
    Delete(b);
    Delete(b);
    Delete(b);
    EXPECT_EQ(Render(b), "a|ef");
    EXPECT_EQ(b.UndoDeleted, 3u);
    b.UndoLastEdit();
    EXPECT_EQ(Render(b), "a[bcd|]ef");
}

TEST(TextBufferUndo, MixedEditAtOnePlaceUndoesAsAWhole)
{
    TestBuffer b;
    Place(b, "abc|def");
    Backspace(b);  // saves c
    TypeText(b, "XY");
    Delete(b);  // saves d after it
    Backspace(b);
    Backspace(b);  // cancel Y and X
    Backspace(b);  // saves b before c
    EXPECT_EQ(Render(b), "a|ef");
    // The open edit remembered the text before its first change, so undo restores b, c and d
    // together and selects them.
    b.UndoLastEdit();
    EXPECT_EQ(Render(b), "a[bcd|]ef");
}

// A cursor move closes the open edit; undo then reaches back only to edits made after it.
TEST(TextBufferUndo, MovingTheCursorMakesTheEditPermanent)
{
    TestBuffer b;
    Place(b, "|abc");
    TypeText(b, "x");
    // The cursor moves from 1 to 2, so UndoInserted resets and the typed x stays.
    b.SelectRange(2, 2, false);
    EXPECT_EQ(b.UndoInserted, 0u);
    TypeText(b, "y");
    EXPECT_EQ(Render(b), "xay|bc");
    b.UndoLastEdit();
    EXPECT_EQ(Render(b), "xa|bc");
    // Selecting without moving the cursor keeps the edit open.
    Place(b, "ab|cd");
    TypeText(b, "xy");
    b.SelectRange(0, 4, false);
    EXPECT_EQ(b.UndoInserted, 2u);
    b.UndoLastEdit();
    EXPECT_EQ(Render(b), "ab|cd");
}

TEST(TextBufferUndo, DisabledUndoRecordsNothing)
{
    TestBuffer b;
    Place(b, "ab|cd");
    // With undo off, the backspaces delete x and then b instead of cancelling, and undo finds
    // nothing to restore.
    b.UndoEnabled = false;
    TypeText(b, "x");
    Backspace(b);
    Backspace(b);
    EXPECT_EQ(b.UndoInserted + b.UndoDeleted, 0u);
    b.UndoLastEdit();
    EXPECT_EQ(Render(b), "a|cd");
}

TEST(TextBufferEdit, InsertFromEditorCopiesTheOtherSelection)
{
    // Both cursor sides of the source selection must give the same copy.
    for (const char* source : {"ab[cd|]ef", "ab[|cd]ef"}) {
        SCOPED_TRACE(source);
        TestBuffer other;
        Place(other, source);
        TestBuffer b;
        Place(b, "x|y");
        EXPECT_TRUE(b.InsertFromEditor(other));
        EXPECT_EQ(Render(b), "xcd|y");
        // The clipboard buffer replaces its selected content with the copy, keeps it selected and
        // stays unmodified.
        TestBuffer clip;
        clip.clipboard = true;
        Place(clip, "[old|]");
        EXPECT_TRUE(clip.InsertFromEditor(other));
        EXPECT_EQ(Render(clip), "[cd|]");
        EXPECT_FALSE(clip.Modified);
        EXPECT_EQ(Render(other), source);
    }
    TestBuffer self;  // copying from itself reads its own array while changing it
    Place(self, "a[bc|]d");
    EXPECT_TRUE(self.InsertFromEditor(self));
    // The selected bc is replaced by a copy of itself; the text is unchanged, the selection empty,
    // and undo restores the selection.
    EXPECT_EQ(Render(self), "abc|d");
    self.UndoLastEdit();
    EXPECT_EQ(Render(self), "a[bc|]d");
}

TEST(TextBufferEdit, EditsEndBlockMarkingAndMarkModified)
{
    TestBuffer b;
    Place(b, "ab|");
    b.BlockMarking = true;
    TypeText(b, "c");
    EXPECT_FALSE(b.BlockMarking);
    EXPECT_TRUE(b.Modified);
    // ResetText starts a fresh text, which also clears Modified.
    b.ResetText(0);
    EXPECT_FALSE(b.Modified);
}

TEST(TextBufferEdit, UpdateRequests)
{
    struct Case {
        const char* name;
        const char* before;
        std::function<void(TestBuffer&)> action;
        uint8_t flags;
    };
    // Expected flags: edits inside a line ask for ufLine, edits that add or remove line ends and
    // any change to the shown selection ask for ufView, and a bare cursor move or an unchanged
    // selection asks only for ufCursor.
    const Case cases[] = {
        {"typing", "ab|cd", [](TestBuffer& b) { TypeText(b, "x"); }, ufLine},
        {"typing a line end", "ab|cd", [](TestBuffer& b) { TypeText(b, "\r"); }, ufView},
        {"deleting within a line", "a[bc|]d", [](TestBuffer& b) { b.DeleteSelection(); }, ufLine},
        {"deleting a line end", "ab[|\r\n]cd", [](TestBuffer& b) { b.DeleteSelection(); }, ufView},
        {"cursor move", "ab|cd", [](TestBuffer& b) { b.SelectRange(4, 4, false); }, ufCursor},
        {"selecting", "ab|cd", [](TestBuffer& b) { b.SelectRange(2, 4, false); }, ufView},
        {"dropping a selection", "[ab|]cd", [](TestBuffer& b) { b.SelectRange(2, 2, false); },
         ufView},
        {"same selection", "[ab|]cd", [](TestBuffer& b) { b.SelectRange(0, 2, false); },
         ufCursor},
        {"reset", "ab|cd", [](TestBuffer& b) { b.ResetText(0); }, ufView},
    };
    for (const Case& c : cases) {
        TestBuffer b;
        Place(b, c.before);
        c.action(b);
        EXPECT_EQ(b.updates, c.flags) << c.name;
    }
}

TEST(TextBufferEdit, ScrollLineFollowsRemovedLines)
{
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += std::to_string(i) + (i < 29 ? "\r\n" : "");
    TestBuffer b;
    b.height = 3;
    Place(b, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9|");
    b.ScrollPos.Y = 7;
    b.SelectRange(b.NextLineStart(0), b.CursorOfs, false);  // lines 1..9, cursor at the end
    b.DeleteSelection();
    EXPECT_EQ(b.Extent.Y, 2);
    EXPECT_EQ(b.ScrollPos.Y, 0);
    Place(b, "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n|8\r\n9");
    b.ScrollPos.Y = 7;
    b.DeleteSpan(b.CursorOfs, b.NextLineStart(b.CursorOfs), false);
    EXPECT_EQ(b.ScrollPos.Y, 6);  // nine lines in a view of three
    CheckInvariants(b);
    // Lines removed above the shown part pull it up with the cursor.
    Place(b, thirty);
    b.SelectRange(b.MoveLines(0, 10), b.LineEndOf(b.MoveLines(0, 20)), false);
    b.ScrollPos.Y = 25;
    b.DeleteSelection();
    EXPECT_EQ(b.CursorPos.Y, 10);
    EXPECT_EQ(b.ScrollPos.Y, 15);
}

// ---- capacity and memory

TEST(TextBufferCapacity, FixedArrayRefusesGrowth)
{
    HookRecorder hook;
    // Designated initializers set only the fields they name, so growing and failAllocations stay
    // false.
    TestBuffer b({.capacity = 8});
    Place(b, "abcd|efg");
    // Seven bytes and one typed byte fill the eight-byte array; the next byte is refused and the
    // hook is asked once, with no extra info.
    EXPECT_TRUE(b.InsertChars("x", false));
    EXPECT_FALSE(b.InsertChars("y", false));
    EXPECT_EQ(Render(b), "abcdx|efg");
    ASSERT_EQ(hook.calls().size(), 1u);
    EXPECT_EQ(hook.calls()[0].kind, dkOutOfMemory);
    EXPECT_EQ(hook.calls()[0].info, nullptr);
    // Saved undo bytes count: replacing one byte by one needs a byte for the saved one.
    Place(b, "abcdefg[x|]");
    // Replacing x by y needs 8 - 1 + 1 text bytes plus 1 saved byte, 9 in all.
    EXPECT_FALSE(b.InsertChars("y", false));
    EXPECT_EQ(Render(b), "abcdefgx|");  // text kept, selection emptied at its start
    EXPECT_EQ(b.SelStart, 7u);
    // Without undo nothing is saved, so the same replacement needs only eight bytes.
    b.UndoEnabled = false;
    b.SelectRange(7, 8, false);
    EXPECT_TRUE(b.InsertChars("y", false));
    EXPECT_EQ(Render(b), "abcdefgy|");
    EXPECT_EQ(b.Capacity, 8u);
}

// The capacity for a need: an eighth more, in whole steps, at least one step, never
// beyond the largest text.
TEST(TextBufferCapacity, GrowthIsAnEighthOfTheNeed)
{
    // 3641 + 3641/8 = 4096 fits one step, while 3642 + 455 = 4097 needs two; 100000000 plus an
    // eighth is 112500000, rounded up to 27466 steps of 4096 bytes.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0, 4096},       {1, 4096},           {3641, 4096},           {3642, 8192},
        {4096, 8192},    {100000000, 112500736}, {MaxTextLength - 5, MaxTextLength}, {MaxTextLength, MaxTextLength},
    };
    for (const auto& [need, capacity] : cases) EXPECT_EQ(TestBuffer::GrowthFor(need), capacity) << need;
}

TEST(TextBufferCapacity, GrowingPolicyGrowsInProportionAndShrinksWithSlack)
{
    // Starts with one 4096-byte step; 4096 typed bytes fill it exactly, and three more need 4099 +
    // 512 = 4611, rounded up to two steps.
    TestBuffer b({.growing = true});
    EXPECT_EQ(b.Capacity, 4096u);
    const std::string block(4096, 'a');
    EXPECT_TRUE(b.InsertChars(block, false));
    EXPECT_EQ(b.Capacity, 4096u);
    EXPECT_TRUE(b.InsertChars("\r\nb", false));
    EXPECT_EQ(b.Capacity, 8192u);
    b.SelectRange(10, 14, false);
    b.DeleteSelection();
    b.SelectRange(0, 0, false);  // 4,095 bytes: a step or two of slack is kept
    EXPECT_EQ(b.Capacity, 8192u);
    EXPECT_EQ(Text(b), std::string(4092, 'a') + "\r\nb");
    CheckInvariants(b);

    // Requests: beyond the largest text, or below the text, nothing changes.
    EXPECT_FALSE(b.GrowingResize(MaxTextLength + 1));
    EXPECT_FALSE(b.GrowingResize(4094));
    EXPECT_EQ(b.Capacity, 8192u);
    // 200000 + 25000 = 225000 rounds up to 55 steps, 225280 bytes.
    EXPECT_TRUE(b.GrowingResize(200000));
    EXPECT_EQ(b.Capacity, 225280u);
    EXPECT_TRUE(b.GrowingResize(180000));  // within a quarter and two steps: kept
    EXPECT_EQ(b.Capacity, 225280u);
    EXPECT_TRUE(b.GrowingResize(4095));    // far too large: shrinks to an eighth more
    EXPECT_EQ(b.Capacity, 8192u);
    EXPECT_EQ(Text(b), std::string(4092, 'a') + "\r\nb");
    CheckInvariants(b);
}

// Typing at the end of a large text asks for a larger array only after the text has grown
// by an eighth: a fixed step would copy the whole text every few kilobytes.
TEST(TextBufferCapacity, TypingAtTheEndOfALargeTextRarelyResizes)
{
    HookRecorder hook;
    TestBuffer b({.growing = true});
    // A CR every 60 bytes gives 16666 line ends, which Extent.Y reflects below.
    std::string text(1000000, 'x');
    for (size_t i = 59; i < text.size(); i += 60) text[i] = '\r';
    Load(b, text);
    b.SelectRange(b.TextLength, b.TextLength, false);
    // Counting starts after loading, so only requests caused by the typing count.
    b.allocations = 0;
    for (int i = 0; i < 200000; ++i) ASSERT_TRUE(b.InsertChars("y", false));
    EXPECT_LE(b.allocations, 2);
    EXPECT_EQ(b.TextLength, 1200000u);
    EXPECT_GE(b.Capacity, b.TextLength);
    // The same bound the model check applies: the need plus a quarter and two steps.
    EXPECT_LE(b.Capacity, b.TextLength + b.TextLength / 4 + 2 * BufferStep);
    EXPECT_EQ(b.Extent.Y, 1000000 / 60 + 1);
    EXPECT_TRUE(hook.calls().empty());
    CheckInvariants(b);
}

// Undo and a copy of the own selection read bytes out of the array that the insertion
// itself may reallocate.
TEST(TextBufferCapacity, OwnBytesSurviveTheArrayMoving)
{
    std::string original;
    // A repeating pattern makes any misplaced or lost byte show in the comparison.
    for (int i = 0; i < 4000; ++i) original += static_cast<char>('a' + i % 23);
    TestBuffer b({.growing = true});
    Load(b, original);
    b.SelectRange(1000, 1300, false);
    const std::string repl(200, '#');
    // The 300 selected bytes end at the cursor with nothing typed yet, so all are saved: 3900 +
    // 300 = 4200 exceeds one step.
    EXPECT_TRUE(b.InsertChars(repl, false));
    EXPECT_EQ(b.Capacity, 8192u);  // 3,900 text bytes and 300 saved ones
    b.UndoLastEdit();
    EXPECT_EQ(Text(b), original);
    EXPECT_EQ(b.SelStart, 1000u);
    EXPECT_EQ(b.SelEnd, 1300u);

    TestBuffer c({.growing = true});
    Load(c, original);
    c.SelectRange(0, 3000, false);  // copying 3,000 bytes over themselves grows the array
    EXPECT_TRUE(c.InsertFromEditor(c));
    EXPECT_EQ(c.Capacity, 8192u);
    EXPECT_EQ(Text(c), original);
    // Moving to 3500 closes the first edit; the same range is then selected with the cursor at its
    // start, so the copied bytes all lie after the gap.
    c.SelectRange(3500, 3500, false);
    c.SelectRange(0, 3000, true);
    EXPECT_TRUE(c.InsertFromEditor(c));
    EXPECT_EQ(Text(c), original);
    CheckInvariants(c);
}

TEST(TextBufferCapacity, InsertionBeyondTheMemoryIsRefused)
{
    HookRecorder hook;
    TestBuffer b({.growing = true});
    // Fifteen 4096-byte steps: the 54000-byte load gets 54000 + 6750 = 60750, rounded up to
    // exactly this limit.
    b.memoryLimit = 61440;
    std::string full(54000, 'x');
    for (size_t i = 0; i < full.size(); i += 60) full[i] = '\r';
    Load(b, full);
    EXPECT_EQ(b.Capacity, 61440u);
    b.SelectRange(30000, 30000, false);
    // The expected string receives the same insertion so Text can be compared after the refusals.
    full.insert(30000, std::string(7440, 'z'));
    // 7440 bytes fill the array to 61440 exactly, with no selection and so nothing saved.
    EXPECT_TRUE(b.InsertChars(std::string(7440, 'z'), false));
    b.SelectRange(30000, 30000, false);
    b.Modified = false;
    // One more byte needs an array beyond memoryLimit, so the insertion is refused, the hook asked
    // once, and Modified stays false.
    EXPECT_FALSE(b.InsertChars("y", false));
    ASSERT_EQ(hook.calls().size(), 1u);
    EXPECT_EQ(hook.calls()[0].kind, dkOutOfMemory);
    EXPECT_EQ(Text(b), full);
    EXPECT_FALSE(b.Modified);
    CheckInvariants(b);
    // With the cursor at the selection start all ten bytes would be saved: 61440 - 10 + 2 + 10 =
    // 61442, refused again, and the selection is dropped.
    b.SelectRange(30000, 30010, true);
    EXPECT_FALSE(b.InsertChars("yy", false));
    EXPECT_EQ(b.SelStart, b.SelEnd);
    EXPECT_EQ(Text(b), full);
    Delete(b);  // deleting needs no room
    EXPECT_EQ(b.TextLength, 61439u);
    // The second hook call comes from that second refusal.
    EXPECT_EQ(hook.calls().size(), 2u);
}

TEST(TextBufferCapacity, FailedAllocationAtConstruction)
{
    HookRecorder hook;
    // Every array request fails, so the constructor's own allocation asks the hook once and leaves
    // a null array of capacity 0.
    TestBuffer b({.failAllocations = true});
    ASSERT_EQ(hook.calls().size(), 1u);
    EXPECT_EQ(hook.calls()[0].kind, dkOutOfMemory);
    EXPECT_EQ(b.Buffer, nullptr);
    EXPECT_EQ(b.Capacity, 0u);
    EXPECT_FALSE(b.BufferValid);
    CheckInvariants(b);
    // Edits, moves and undo on this empty buffer are still made, and the invariants must hold
    // afterwards.
    EXPECT_FALSE(b.InsertChars("x", false));
    EXPECT_EQ(b.TextLength, 0u);
    EXPECT_EQ(b.LineEndOf(0), 0u);
    EXPECT_EQ(b.MoveLines(0, 3), 0u);
    b.SelectRange(5, 9, false);
    b.UndoLastEdit();
    b.DeleteSpan(0, 4, true);
    CheckInvariants(b);

    TestBuffer ok;
    EXPECT_TRUE(ok.BufferValid);
    EXPECT_EQ(ok.Capacity, 4096u);
    // After release the capacity is zero as well, which CheckInvariants requires of a null array.
    ok.ReleaseBuffer();
    EXPECT_EQ(ok.Buffer, nullptr);
    CheckInvariants(ok);
}

TEST(TextBufferCapacity, FailedAllocationWhileGrowingOrShrinking)
{
    HookRecorder hook;
    TestBuffer b({.growing = true});
    const std::string text(4000, 'a');
    // 4002 text bytes plus 200 exceed the 4096-byte step.
    Place(b, text + "|bc");
    b.failAllocations = true;
    const std::string more(200, 'z');
    EXPECT_FALSE(b.InsertChars(more, false));  // needs 8,192 bytes
    EXPECT_EQ(hook.calls().size(), 1u);
    EXPECT_EQ(Text(b), text + "bc");
    b.failAllocations = false;
    // 4002 + 96000 = 100002, plus an eighth 112502, rounded up to 28 steps, 114688 bytes.
    EXPECT_TRUE(b.InsertChars(std::string(96000, 'z'), false));
    EXPECT_EQ(b.Capacity, 114688u);
    // The 90000 deleted bytes stay saved in the gap while the edit is open, so the array cannot
    // shrink until the cursor moves.
    b.SelectRange(10, 90010, false);
    b.DeleteSelection();
    b.failAllocations = true;
    b.SelectRange(0, 0, false);  // 10,002 bytes: the shrinking fails, the large array stays
    EXPECT_EQ(b.Capacity, 114688u);
    const std::string left = std::string(10, 'a') + std::string(9990, 'z') + "bc";
    EXPECT_EQ(Text(b), left);
    CheckInvariants(b);
    b.failAllocations = false;
    // Another cursor move retries the shrink: 10002 + 1250 = 11252 rounds up to three steps, 12288
    // bytes.
    b.SelectRange(1, 1, false);
    EXPECT_EQ(b.Capacity, 12288u);
    EXPECT_EQ(Text(b), left);
    // The failed shrink is not reported: the hook was asked only for the refused insertion.
    EXPECT_EQ(hook.calls().size(), 1u);
}

// ---- model check

struct Model {
    // Mirrors the buffer's observable state on a plain string, updated by the same rules, so a
    // mismatch shows at the step where it happens.
    std::string text;
    uint32_t cursor = 0;
    uint32_t selStart = 0;
    uint32_t selEnd = 0;
    bool modified = false;
    // The open undoable edit: the text before it (and whether that text was changed since
    // it was loaded), the bytes it inserted directly before the cursor and the number of
    // bytes it deleted.
    std::string undoText;
    bool undoModified = false;
    uint32_t inserted = 0;
    uint32_t deleted = 0;
    // Whether the array can hold a text plus saved bytes of this many bytes.
    std::function<bool(uint64_t)> fits;

    // As in the buffer, a selection that moves the cursor closes the open edit, and one that
    // leaves it in place keeps the edit open.
    void Select(uint32_t s, uint32_t e, bool atStart)
    {
        const uint32_t target = atStart ? s : e;
        if (target != cursor) inserted = deleted = 0;
        cursor = target;
        selStart = s;
        selEnd = e;
    }
    // Selected bytes after the cursor (cursor at the selection start) are all saved; with the
    // cursor at the end, bytes this edit typed are cancelled first and only the rest saved.
    // Example: "abxy|" with two typed bytes and selection 1..4 cancels 2 and saves 1.
    bool Replace(const std::string& bytes, bool selectNew)
    {
        const uint32_t selLen = selEnd - selStart;
        // An empty replacement of an empty selection changes nothing, not even Modified.
        if (selLen == 0 && bytes.empty()) return true;
        uint32_t cancelled = 0, saved = 0;
        if (selLen > 0 && cursor == selStart) {
            saved = selLen;
        } else if (selLen > 0) {
            cancelled = std::min(inserted, selLen);
            saved = selLen - cancelled;
        }
        // The text after the edit plus every saved byte, old and new, must fit; on refusal the
        // selection collapses to its start and nothing else changes.
        if (!fits(text.size() - selLen + bytes.size() + deleted + saved)) {
            selEnd = selStart;
            return false;
        }
        // The first change of an edit snapshots the text and Modified, which Undo returns to.
        if (inserted == 0 && deleted == 0) {
            undoText = text;
            undoModified = modified;
        }
        // Without a selection the bytes go in at the cursor, even when an empty selection lies
        // elsewhere.
        const uint32_t at = selLen > 0 ? selStart : cursor;
        text.replace(at, selLen, bytes);
        cursor = at + static_cast<uint32_t>(bytes.size());
        inserted = inserted - cancelled + static_cast<uint32_t>(bytes.size());
        deleted += saved;
        selStart = selectNew ? at : cursor;
        selEnd = cursor;
        modified = true;
        return true;
    }
    // Deletes the part after the cursor first, with the cursor kept at the span start so those
    // bytes are saved, then the part before, with the cursor at the span end so typed bytes
    // cancel. This order keeps start and the cursor valid, and neither Select moves the cursor, so
    // the edit stays open.
    void DeleteSpan(uint32_t start, uint32_t end)
    {
        const uint32_t c = cursor;
        Select(c, end, true);
        Replace("", false);
        Select(start, c, false);
        Replace("", false);
    }
    // Returns to the snapshot and selects the restored bytes: they start where the typed bytes
    // began (cursor minus inserted) and run for the deleted count.
    void Undo()
    {
        if (inserted == 0 && deleted == 0) return;
        const uint32_t start = cursor - inserted;
        const uint32_t restored = deleted;
        text = undoText;
        selStart = start;
        selEnd = cursor = start + restored;
        inserted = deleted = 0;
        modified = undoModified;  // undone back to the loaded text, it is unchanged again
    }
};

// Scrambles the free part of the gap with line ends, TABs and word bytes and poisons the
// whole gap (under AddressSanitizer) while fn runs, so that a primitive that reads gap
// bytes either gives a wrong answer or stops the run.
void WithHostileGap(TTextBuffer& b, std::mt19937& rng, const std::function<void()>& fn)
{
    static const uint8_t junk[] = {'\r', '\n', '\t', ' ', 'w', 0x81};
    // Only bytes in front of the saved undo bytes are scrambled, since undo still needs the saved
    // ones at the gap's end; the whole gap is poisoned.
    const uint32_t freeBytes = b.GapLength - b.UndoDeleted;
    for (uint32_t i = 0; i < freeBytes; ++i) b.Buffer[b.CursorOfs + i] = junk[rng() % sizeof junk];
    KLX_POISON(b.Buffer + b.CursorOfs, b.GapLength);
    fn();
    // An ASSERT failure inside fn returns only from fn, so this line still runs and the gap is
    // unpoisoned before the next step writes to it.
    KLX_UNPOISON(b.Buffer + b.CursorOfs, b.GapLength);
}

// Six random offsets per step, with the gap at the cursor, so queries may cross it. Line ends,
// line starts, character steps and columns are compared exactly; word moves, line moves and column
// lookups are only checked to stay within the text.
void CheckPrimitivesAgainstModel(const TestBuffer& b, const Model& m, std::mt19937& rng)
{
    const std::string& t = m.text;
    const auto len = static_cast<uint32_t>(t.size());
    for (int k = 0; k < 6; ++k) {
        const uint32_t p = rng() % (len + 1);
        ASSERT_EQ(b.LineEndOf(p), ModelLineEnd(t, p)) << p;
        ASSERT_EQ(b.LineStartOf(p), ModelLineStart(t, p, b.CursorOfs)) << p;
        // A CR LF pair is one step forward and one step back.
        const uint32_t next = p == len ? len : (p + 1 < len && t[p] == '\r' && t[p + 1] == '\n' ? p + 2 : p + 1);
        ASSERT_EQ(b.NextCharPos(p), next) << p;
        const uint32_t prev = p == 0 ? 0 : (p >= 2 && t[p - 2] == '\r' && t[p - 1] == '\n' ? p - 2 : p - 1);
        ASSERT_EQ(b.PrevCharPos(p), prev) << p;
        const uint32_t s = ModelLineStart(t, p, b.CursorOfs);
        // A start at or after p gives column 0, as ColumnOf(9, 3) shows in TabColumns.
        ASSERT_EQ(b.ColumnOf(s, p), s < p ? ModelColumn(t, s, p) : 0) << p;
        ASSERT_LE(b.MoveLines(p, static_cast<int>(rng() % 7) - 3), len);
        ASSERT_LE(b.NextWordPos(p), len);
        ASSERT_GE(b.NextWordPos(p), p);
        ASSERT_LE(b.PrevWordPos(p), p);
        ASSERT_LE(b.OffsetAtColumn(s, static_cast<int>(rng() % 20)), len);
    }
}

struct ModelRun {
    bool growing;
    uint32_t seed;
    int steps;
};

// gtest prints the parameter through this overload in failure messages.
void PrintTo(const ModelRun& run, std::ostream* os)
{
    *os << (run.growing ? "growing" : "fixed") << " buffer, seed " << run.seed << ", " << run.steps << " steps";
}

class TextBufferModel : public ::testing::TestWithParam<ModelRun> {};

TEST_P(TextBufferModel, RandomEditsMatchAPlainString)
{
    const ModelRun run = GetParam();
    std::mt19937 rng(run.seed);
    // below(0) yields 0 instead of taking a remainder by zero.
    auto below = [&rng](uint32_t n) { return n == 0 ? 0u : static_cast<uint32_t>(rng() % n); };
    HookRecorder hook;
    // Fixed runs use a 2048-byte array that never changes; growing runs start at one step.
    TestBuffer b({.capacity = run.growing ? BufferStep : 2048, .growing = run.growing});
    b.height = 10;
    Model m;
    // The growing array stops where memory ends: at 61,440 bytes.
    b.memoryLimit = 61440;
    // Predicts a refusal: a fixed array holds at most 2048 bytes, and a growing one fits if the
    // current array does or if the growth it would ask for stays within memoryLimit.
    m.fits = [&b, &run](uint64_t need) {
        if (!run.growing) return need <= 2048;
        return need <= b.Capacity || TestBuffer::GrowthFor(static_cast<uint32_t>(need)) <= b.memoryLimit;
    };
    TestBuffer other;  // a second editor to copy selections from
    // The copy source selects its whole text, with the cursor at the end.
    Place(other, "[x\r\ny\tz\r\n|]");

    // CR appears twice, so line ends are drawn twice as often as any other byte.
    static const char alphabet[] = {'a', 'b', ' ', '\t', '\r', '\n', '\r', '\x84', '\xE1', '.'};
    auto randomBytes = [&](uint32_t n) {
        std::string s;
        for (uint32_t i = 0; i < n; ++i) s += alphabet[below(sizeof alphabet)];
        return s;
    };
    // A position that is not between a CR and its LF, as the cursor commands produce.
    auto charPos = [&]() {
        // Moving from between CR and LF to the CR keeps p off the pair's middle; p is positive
        // there.
        uint32_t p = below(static_cast<uint32_t>(m.text.size()) + 1);
        if (BetweenCrLf(m.text, p)) --p;
        return p;
    };

    int refusals = 0, undos = 0;
    uint32_t longest = 0;
    for (int step = 0; step < run.steps; ++step) {
        SCOPED_TRACE("seed " + std::to_string(run.seed) + " step " + std::to_string(step));
        const uint32_t c = b.CursorOfs;
        // Out of 100: 30 insert, 15 delete a span, 7 delete the selection, 15 select, 20 move, 8
        // undo, 3 copy from the other editor, 2 copy from itself.
        const uint32_t op = below(100);
        std::string what;
        if (op < 30) {  // typing or inserting a block, maybe over the selection
            // One insertion in eight is a block large enough to reach the array limits; the others
            // are one to four bytes.
            const uint32_t n = below(8) == 0 ? below(run.growing ? 12000 : 900) : 1 + below(4);
            const std::string bytes = randomBytes(n);
            const bool selectNew = below(4) == 0;
            // A random scroll line tests that a successful insertion clamps it to the last full
            // view.
            b.ScrollPos.Y = static_cast<int>(below(static_cast<uint32_t>(b.Extent.Y)));
            what = "insert " + std::to_string(n);
            const size_t calls = hook.calls().size();
            const bool ok = b.InsertChars(bytes, selectNew);
            ASSERT_EQ(ok, m.Replace(bytes, selectNew)) << what;
            // The hook must be asked exactly once per refusal and not otherwise.
            ASSERT_EQ(hook.calls().size(), calls + (ok ? 0 : 1));
            refusals += ok ? 0 : 1;
            if (ok) {
                EXPECT_LE(b.ScrollPos.Y, std::max(0, b.Extent.Y - b.height));
            }
        } else if (op < 45) {  // Backspace, Delete, word, line parts, any span
            // Kinds 0 and 1 are Backspace and Delete, which act on a nonempty selection; the rest
            // delete a span around the cursor directly.
            const uint32_t kind = below(6);
            uint32_t s = c, e = c;
            bool useSel = false;
            switch (kind) {
            case 0: s = b.PrevCharPos(c), useSel = true; break;
            case 1: e = b.NextCharPos(c), useSel = true; break;
            case 2: e = b.NextWordPos(c); break;
            case 3: s = b.LineStartOf(c); break;
            case 4: s = b.LineStartOf(c), e = b.NextLineStart(c); break;
            default: {
                const uint32_t reach = below(10) == 0 ? b.TextLength : 400;
                // The span reaches up to 400 bytes each way, or anywhere in the text one time in
                // ten; the min keeps s and e inside the text.
                s = c - below(std::min(c, reach) + 1);
                e = c + below(std::min(b.TextLength - c, reach) + 1);
                break;
            }
            }
            what = "delete span " + std::to_string(kind);
            b.DeleteSpan(s, e, useSel);
            if (useSel && m.selStart != m.selEnd)
                m.Replace("", false);
            else
                m.DeleteSpan(s, e);
        } else if (op < 52) {
            what = "delete selection";
            b.DeleteSelection();
            m.Replace("", false);
        } else if (op < 67) {  // select a range
            // Both ends avoid the middle of a CR LF pair; shortening e can land in one again,
            // hence the second check.
            uint32_t s = charPos(), e = charPos();
            if (s > e) std::swap(s, e);
            if (below(8) != 0) {  // mostly a few lines, as a user marks them
                e = std::min(e, s + below(300));
                if (BetweenCrLf(m.text, e)) --e;
            }
            const bool atStart = below(2) == 0;
            what = "select";
            b.SelectRange(s, e, atStart);
            m.Select(s, e, atStart);
        } else if (op < 87) {  // a cursor command
            uint32_t p = 0;
            switch (below(9)) {
            case 0: p = b.NextCharPos(c); break;
            case 1: p = b.PrevCharPos(c); break;
            case 2: p = b.NextWordPos(c); break;
            case 3: p = b.PrevWordPos(c); break;
            case 4: p = b.LineStartOf(c); break;
            case 5: p = b.LineEndOf(c); break;
            case 6: p = b.MoveLines(c, static_cast<int>(below(21)) - 10); break;
            case 7: p = b.NextLineStart(c); break;
            default: p = b.PrevLineStart(c); break;
            }
            what = "move";
            b.SelectRange(p, p, false);
            m.Select(p, p, false);
            if (p != c) {
                EXPECT_FALSE(BetweenCrLf(m.text, b.CursorOfs)) << "navigation stopped inside CR LF";
            }
        } else if (op < 95) {
            what = "undo";
            // Only undos with an open edit count toward the required total.
            undos += m.inserted + m.deleted > 0 ? 1 : 0;
            b.UndoLastEdit();
            m.Undo();
        } else if (op < 98) {
            what = "copy from another editor";
            // The expected bytes are the other editor's selection, read from its text.
            std::string bytes = Text(other).substr(other.SelStart, other.SelEnd - other.SelStart);
            ASSERT_EQ(b.InsertFromEditor(other), m.Replace(bytes, false));
        } else {
            what = "copy from itself";
            std::string bytes = m.text.substr(m.selStart, m.selEnd - m.selStart);
            ASSERT_EQ(b.InsertFromEditor(b), m.Replace(bytes, false));
        }

        SCOPED_TRACE(what);
        ASSERT_EQ(Text(b), m.text);
        ASSERT_EQ(b.CursorOfs, m.cursor);
        ASSERT_EQ(b.SelStart, m.selStart);
        ASSERT_EQ(b.SelEnd, m.selEnd);
        ASSERT_EQ(b.UndoInserted, m.inserted);
        ASSERT_EQ(b.UndoDeleted, m.deleted);
        ASSERT_EQ(b.Modified, m.modified);
        CheckInvariants(b);
        // A growing array lies between the text plus its saved bytes and that need plus a quarter
        // and two steps, in whole steps.
        if (run.growing) {
            const uint32_t need = b.TextLength + b.UndoDeleted;
            ASSERT_GE(b.Capacity, std::max(BufferStep, need));
            ASSERT_LE(b.Capacity, need + need / 4 + 2 * BufferStep);
            ASSERT_EQ(b.Capacity % BufferStep, 0u);
        } else {
            ASSERT_EQ(b.Capacity, 2048u);
        }
        WithHostileGap(b, rng, [&] { CheckPrimitivesAgainstModel(b, m, rng); });
        // ASSERT failures inside helpers and lambdas return only from them, so the run stops here
        // at the first one.
        if (HasFatalFailure()) return;
        longest = std::max(longest, b.TextLength);
    }
    // The mix must reach the paths it exists for: full arrays and real undos.
    EXPECT_GT(refusals, 0);
    EXPECT_GT(undos, 50);
    EXPECT_GT(longest, run.growing ? 50000u : 2000u);
}

// Four runs, named after the policy and the seed, such as Fixed1 or Growing3.
INSTANTIATE_TEST_SUITE_P(Policies, TextBufferModel,
                         ::testing::Values(ModelRun{false, 1, 4000}, ModelRun{false, 2, 4000},
                                           ModelRun{true, 3, 2500}, ModelRun{true, 4, 2500}),
                         [](const ::testing::TestParamInfo<ModelRun>& param) {
                             return std::string(param.param.growing ? "Growing" : "Fixed") +
                                    std::to_string(param.param.seed);
                         });

}  // namespace
