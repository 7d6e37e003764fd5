// The collecting of a paste: its steps through the events a view receives, line ends, the
// limit and the first line of an input line.
#include "framework/core/pasted_text.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/commands.h"
#include "framework/core/keys.h"

namespace {

const TEvent kStart = TEvent::Message(evCommand, cmPasteStart);
const TEvent kEnd = TEvent::Message(evCommand, cmPasteEnd);

TEvent Pasted(char c) { return TEvent::Key(static_cast<uint8_t>(c)); }

// What Take makes of an event: whether the paste is complete, and whether the event was
// taken (cleared).
struct TStep {
    bool Complete;
    bool Taken;
    bool operator==(const TStep&) const = default;
};
TStep Take(TPastedText& p, TEvent e)
{
    const bool wasSomething = e.What != evNothing;
    const bool complete = p.Take(e);
    return {complete, wasSomething && e.What == evNothing};
}
constexpr TStep kTaken{false, true}, kPassed{false, false}, kEnded{true, true}, kInterrupted{true, false};

// Takes a whole paste of text and returns what was collected.
std::string Collect(TPastedText& p, const std::string& text)
{
    EXPECT_EQ(Take(p, kStart), kTaken);
    for (char c : text) EXPECT_EQ(Take(p, Pasted(c)), kTaken);
    EXPECT_EQ(Take(p, kEnd), kEnded);
    return p.Text();
}

TEST(PastedText, EveryLineEndBecomesCrLf)
{
    const struct {
        const char* pasted;
        const char* text;
    } cases[] = {
        {"a\rb", "a\r\nb"},     {"a\nb", "a\r\nb"},       {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"}, {"a\r\rb", "a\r\n\r\nb"}, {"a\n\nb", "a\r\n\r\nb"},
        {"\t x\x1b\x84", "\t x\x1b\x84"},  // every other byte as it is
        {"a\r", "a\r\n"},       {"", ""},
    };
    for (const auto& c : cases) {
        TPastedText p(100);
        EXPECT_EQ(Collect(p, c.pasted), c.text) << c.pasted;
        EXPECT_FALSE(p.Overflowed());
    }
}

TEST(PastedText, APasteBeyondTheLimitIsMarked)
{
    TPastedText p(4);
    EXPECT_EQ(Collect(p, "abcd"), "abcd");
    EXPECT_FALSE(p.Overflowed());
    EXPECT_EQ(Collect(p, "abc\n"), "abc");  // the line end needs two bytes
    EXPECT_TRUE(p.Overflowed());
    EXPECT_EQ(Collect(p, "abcdef"), "abcd");
    EXPECT_TRUE(p.Overflowed());
    // The next paste starts afresh.
    EXPECT_EQ(Collect(p, "xy"), "xy");
    EXPECT_FALSE(p.Overflowed());
}

TEST(PastedText, FirstLineOnly)
{
    TPastedText p(100, true);
    EXPECT_EQ(Collect(p, "eins\r\nzwei"), "eins");
    EXPECT_EQ(Collect(p, "\ndrei"), "");
    EXPECT_EQ(Collect(p, "vier"), "vier");
}

// Broadcasts, the wheel and empty events pass an open paste by; a click, a typed key or
// a command ends it before they are handled; a second start mark belongs to it.
TEST(PastedText, StepsOfTheEventsAroundAPaste)
{
    TPastedText p(100);
    EXPECT_EQ(Take(p, Pasted('a')), kPassed);  // no paste open
    EXPECT_EQ(Take(p, kEnd), kPassed);
    EXPECT_FALSE(p.Active());

    const TEvent passing[] = {TEvent{}, TEvent::Message(evBroadcast, cmCommandSetChanged),
                              TEvent::MouseWheel({1, 1}, mwDown), TEvent::Mouse(evMouseMove, {1, 1})};
    const TEvent ending[] = {TEvent::Mouse(evMouseDown, {1, 1}), TEvent::Key(kbEnter), TEvent::Key(0x1E61),
                             TEvent::Key(kbUp), TEvent::Message(evCommand, cmQuit)};
    for (const TEvent& other : ending) {
        EXPECT_EQ(Take(p, kStart), kTaken);
        EXPECT_EQ(Take(p, Pasted('x')), kTaken);
        for (const TEvent& e : passing) EXPECT_EQ(Take(p, e), kPassed);
        EXPECT_EQ(Take(p, kStart), kTaken);
        EXPECT_EQ(Take(p, Pasted('y')), kTaken);
        EXPECT_TRUE(p.Active());
        EXPECT_EQ(Take(p, other), kInterrupted);
        EXPECT_FALSE(p.Active());
        EXPECT_EQ(p.Text(), "xy");
    }
    // Ended without an event (the focus went): once.
    EXPECT_EQ(Take(p, kStart), kTaken);
    EXPECT_TRUE(p.End());
    EXPECT_FALSE(p.End());
    EXPECT_FALSE(p.Active());
}

TEST(PastedText, PastedCharactersAreKeysWithoutScanCode)
{
    EXPECT_TRUE(IsPastedChar(TEvent::Key(0x0061)));
    EXPECT_TRUE(IsPastedChar(TEvent::Key(0x000D)));
    EXPECT_TRUE(IsPastedChar(TEvent::Key(0x0084)));  // also a typed umlaut: it cannot be told
    EXPECT_FALSE(IsPastedChar(TEvent::Key(0x1E61)));
    EXPECT_FALSE(IsPastedChar(TEvent::Key(kbEnter)));
    EXPECT_FALSE(IsPastedChar(TEvent::Key(kbF1)));
    EXPECT_FALSE(IsPastedChar(TEvent::Key(0)));
    EXPECT_FALSE(IsPastedChar(TEvent::Message(evCommand, 0x61)));
}

}  // namespace
