// Screen tests of the message boxes and input boxes.
#include "framework/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_queue.h"
#include "framework/dialogs/input_line.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    // Clears the idle hook after each test, so a hook that never fired cannot run later; its look
    // may refer to that test's locals.
    void TearDown() override { Screen.Backend.OnIdle = nullptr; }

    // Runs look the first time the program waits with nothing left to handle, i.e. while
    // the box is open, and then answers with the given input.
    void WhenOpen(std::function<void()> look, std::function<void(THeadlessBackend&)> answer)
    {
        // The flag sits in a shared_ptr so every copy of the hook shares it; once it is set the
        // hook does nothing, so each WhenOpen answers one box.
        auto done = std::make_shared<bool>(false);
        Screen.Backend.OnIdle = [done, look, answer](THeadlessBackend& b) {
            // A queued or pending event means the program is not yet waiting on the open box; the
            // hook then returns unfired and tries again at the next idle call.
            if (*done || TEventQueue::HasEvent() || TProgram::Pending.What != evNothing) return;
            *done = true;
            // look runs before the answer is pushed, so it reads the screen while the box is still
            // drawn.
            if (look) look();
            answer(b);
        };
    }
    void Answer(std::function<void(THeadlessBackend&)> answer) { WhenOpen(nullptr, std::move(answer)); }

    // Declared before App, so the test screen is constructed before the application and destroyed
    // after it.
    TTestScreen Screen;
    TApplication App;
};

// The box is 40 x 9, centred on the desktop (rows 1..23): screen columns 20..59, rows
// 8..16. Its text runs over rows 10..13 in columns 23..57, its buttons sit on row 14.
constexpr int kBoxX = 20;
// The desktop spans 23 rows from row 1, and (23 - 9) / 2 = 7 puts the top of the 9-row box on row
// 1 + 7 = 8.
constexpr int kBoxY = 8;

TEST_F(MessageBoxTest, EachKindShowsItsGermanTitleAndButtons)
{
    struct Button {
        std::string Text;
        int X;  // the button's first column in the box; buttons are 10 wide, 2 apart
    };
    struct Case {
        uint16_t Options;
        std::string Title;
        std::vector<Button> Buttons;
    };
    // The button columns come from centring the row of buttons: one button gives (40 - 10) / 2 =
    // 15; two are 10 + 2 + 10 = 22 wide, giving (40 - 22) / 2 = 9; three are 34 wide, giving (40 -
    // 34) / 2 = 3.
    const Case cases[] = {
        {mfWarning | mfYesNoCancel, " Warnung ", {{"Ja", 3}, {"Nein", 15}, {"Abbruch", 27}}},
        {mfError | mfOKButton, " Fehler ", {{"OK", 15}}},
        {mfInformation | mfOKCancel, " Information ", {{"OK", 9}, {"Abbruch", 21}}},
        {mfConfirmation | mfYesButton | mfNoButton, " Best\x84tigung ", {{"Ja", 9}, {"Nein", 21}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        std::string top, buttons;
        WhenOpen(
            [&] {
                // Row kBoxY is the frame holding the title, and row kBoxY + 6 holds the buttons.
                top = ScreenText(kBoxX, kBoxY, 40);
                buttons = ScreenText(kBoxX, kBoxY + 6, 40);
            },
            [](THeadlessBackend& b) { b.PushKey(kbEsc); });
        EXPECT_EQ(MessageBox("Text", c.Options), cmCancel);
        // The title is centred in the top row: " Warnung " is 9 wide, so it must start at (40 - 9)
        // / 2 = 15.
        EXPECT_EQ(top.find(c.Title), (40 - c.Title.size()) / 2) << top;
        size_t shown = 0;
        for (const Button& b : c.Buttons) {
            // The label is searched for only within its own button's span, so a label standing in
            // a neighbouring button does not pass.
            EXPECT_NE(buttons.substr(static_cast<size_t>(b.X), 9).find(b.Text), std::string::npos)
                << b.Text << " in [" << buttons << "]";
            shown += b.Text.size();
        }
        // Nothing else on the row: the letters are those of the buttons.
        size_t letters = 0;
        // Counting letters over the whole row catches an extra button or stray text, which the
        // per-button search above would miss.
        for (char ch : buttons) letters += (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        EXPECT_EQ(letters, shown) << buttons;
    }
    // Closed and gone.
    EXPECT_FALSE(ScreenContains("Abbruch"));
}

TEST_F(MessageBoxTest, KeysAndClicksGiveTheCommandOfTheirButton)
{
    struct Case {
        uint16_t Options;
        std::function<void(THeadlessBackend&)> Input;
        uint16_t Result;
        const char* What;
    };
    // key and click build the input a case answers with; click presses and releases at a column of
    // the box's button row.
    auto key = [](uint16_t k) { return [k](THeadlessBackend& b) { b.PushKey(k); }; };
    auto click = [](int boxX) {
        return [boxX](THeadlessBackend& b) {
            const TPoint p{kBoxX + boxX, kBoxY + 6};
            b.PushMouse(evMouseDown, p);
            b.PushMouse(evMouseUp, p);
        };
    };
    // With three buttons at columns 3, 15 and 27, 3 + 12 + 4 = 19 lies four columns into the
    // second button (Nein) and 3 + 24 + 4 = 31 four columns into the third (Abbruch).
    const Case cases[] = {
        {mfConfirmation | mfYesNoCancel, key(kbEnter), cmYes, "Enter: the first button"},
        {mfError | mfOKButton, key(kbEnter), cmOK, "Enter on OK"},
        {mfConfirmation | mfYesNoCancel, key(kbEsc), cmCancel, "Esc"},
        {mfError | mfOKButton, key(kbEsc), cmCancel, "Esc without a cancel button"},
        {mfConfirmation | mfYesNoCancel, key(0x246A), cmYes, "j"},
        {mfConfirmation | mfYesNoCancel, key(0x314E), cmNo, "N"},
        {mfConfirmation | mfYesNoCancel, key(kbAltN), cmNo, "Alt-N"},
        {mfInformation | mfOKCancel, key(0x256B), cmOK, "k"},
        {mfConfirmation | mfYesNoCancel, click(3 + 12 + 4), cmNo, "click on Nein"},
        {mfConfirmation | mfYesNoCancel, click(3 + 24 + 4), cmCancel, "click on Abbruch"},
        {mfConfirmation | mfYesNoCancel, click(3 + 4), cmYes, "click on Ja"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The answer is set up before MessageBox is called, because MessageBox runs until the hook
        // has answered and only then returns.
        Answer(c.Input);
        EXPECT_EQ(MessageBox("Datei speichern?", c.Options), c.Result);
        Screen.Backend.AdvanceMs(1000);  // no double clicks between the cases
    }
}

// The text stands left-aligned from column 3 of the box, 35 columns wide; each form of
// line break makes one break and shows no glyph; only the text's own centring mark centres.
TEST_F(MessageBoxTest, TextIsLeftAlignedInThirtyFiveColumns)
{
    struct Case {
        const char* What;
        std::string Msg;
        std::vector<std::string> Rows;  // the box's text rows 2..5, columns 3..37
    };
    const std::string blank(35, ' ');
    auto row = [](std::string s) { return s + std::string(35 - s.size(), ' '); };
    // In the LF CR case the first line wraps after "Stelle", which ends at column 29, because
    // adding " leider" would make 36, over 35. In the centring case "Information" is 11 wide, so
    // (35 - 11) / 2 = 12 blanks stand before it.
    const Case cases[] = {
        {"one line of exactly 35 columns", "Nicht genug freier Arbeitsspeicher!",
         {"Nicht genug freier Arbeitsspeicher!", blank, blank, blank}},
        {"CR", "Kann Datei nicht lesen.\rFehler Nummer 021",
         {row("Kann Datei nicht lesen."), row("Fehler Nummer 021"), blank, blank}},
        {"LF", "eins\nzwei", {row("eins"), row("zwei"), blank, blank}},
        {"CR LF", "eins\r\nzwei", {row("eins"), row("zwei"), blank, blank}},
        {"LF CR (message 073)", "Einf\x81gen ist an dieser Stelle leider nicht m\x94glich.\n\rFehler Nummer 073",
         {row("Einf\x81gen ist an dieser Stelle"), row("leider nicht m\x94glich."), row("Fehler Nummer 073"), blank}},
        {"an explicit centring mark", "\x03Information\rlinks",
         {row(std::string(12, ' ') + "Information"), row("links"), blank, blank}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<std::string> rows;
        std::string edges;
        WhenOpen(
            [&] {
                // Rows kBoxY + 2 to kBoxY + 5 are the box's four text rows, each read from column
                // 3 over 35 columns.
                for (int i = 0; i < 4; ++i) rows.push_back(ScreenText(kBoxX + 3, kBoxY + 2 + i, 35));
                // Column 2 and the two columns before the frame stay empty.
                for (int i = 0; i < 4; ++i)
                    edges += ScreenText(kBoxX + 2, kBoxY + 2 + i, 1) + ScreenText(kBoxX + 38, kBoxY + 2 + i, 1);
            },
            [](THeadlessBackend& b) { b.PushKey(kbEnter); });
        EXPECT_EQ(MessageBox(c.Msg, mfError | mfOKButton), cmOK);
        EXPECT_EQ(rows, c.Rows);
        // Four rows, each giving column 2 and column 38, make the 8 blanks expected.
        EXPECT_EQ(edges, std::string(8, ' '));
    }
}

TEST_F(MessageBoxTest, AMessageLongerThanTheBoxIsCutOff)
{
    std::string msg;
    // "Wort0 " to "Wort59 " add up to 10 × 6 + 50 × 7 = 410 characters, far more than the 4 × 35 =
    // 140 columns of the text rows.
    for (int i = 0; i < 60; ++i) msg += "Wort" + std::to_string(i) + " ";
    std::string lastTextRow, buttonRow;
    WhenOpen(
        [&] {
            // kBoxY + 5 is the last text row; what wraps past it must be dropped rather than drawn
            // over the buttons on kBoxY + 6.
            lastTextRow = ScreenText(kBoxX + 3, kBoxY + 5, 34);
            buttonRow = ScreenText(kBoxX + 1, kBoxY + 6, 38);
        },
        [](THeadlessBackend& b) { b.PushKey(kbEnter); });
    EXPECT_EQ(MessageBox(msg, mfInformation | mfOKButton), cmOK);
    EXPECT_NE(lastTextRow.find("Wort"), std::string::npos);
    EXPECT_EQ(buttonRow.find("Wort"), std::string::npos);
    EXPECT_NE(buttonRow.find("OK"), std::string::npos);
}

TEST_F(MessageBoxTest, MessageBoxRectUsesTheGivenBounds)
{
    std::string top;
    // The bounds are in desktop coordinates and the desktop begins on screen row 1, so the box's
    // top frame line with the title lands on screen row 2.
    WhenOpen([&] { top = ScreenText(0, 2, 40); }, [](THeadlessBackend& b) { b.PushKey(kbEnter); });
    // Enter picks Ja, the first button present, hence cmYes.
    EXPECT_EQ(MessageBoxRect(TRect(0, 1, 40, 8), "Diesen String ersetzen?", mfInformation | mfYesNoCancel), cmYes);
    EXPECT_NE(top.find(" Information "), std::string::npos) << top;
}

// --- input boxes ----------------------------------------------------------------------

TEST_F(MessageBoxTest, InputBoxReturnsTheTypedText)
{
    std::string s = "alt";
    std::string row;
    WhenOpen(
        [&] { row = ScreenRow(kBoxY + 2); },  // 60 x 8 box: rows 8..15, the line on row 10
        [](THeadlessBackend& b) {
            b.PushText("neu");
            b.PushKey(kbEnter);
        });
    // The title literal is split after \x94 so the hex escape does not swallow the "ff" that
    // follows, which are hex digits too.
    EXPECT_EQ(InputBox("Gruppe \x94" "ffnen", "~N~ummer:", s, 10), cmOK);
    EXPECT_EQ(s, "neu");
    // The label's tildes mark its hot key and are not shown; the input line stands after the label
    // on the same row, holding the initial text "alt".
    EXPECT_NE(row.find("Nummer: "), std::string::npos) << row;
    EXPECT_NE(row.find(" alt "), std::string::npos) << row;

    // Cancelled: the string stays.
    Answer([](THeadlessBackend& b) {
        b.PushText("weg");
        b.PushKey(kbEsc);
    });
    // The text typed before Esc is dropped, so s keeps the answer given to the first box.
    EXPECT_EQ(InputBox("Titel", "Text:", s, 10), cmCancel);
    EXPECT_EQ(s, "neu");

    // The limit holds for the text given and for the text typed.
    s = "0123456789";
    Answer([](THeadlessBackend& b) {
        // With a limit of 3 the line holds only "012" of the given text, and at its end the typed
        // "abc" finds no room, so "012" comes back.
        b.PushKey(kbEnd);
        b.PushText("abc");
        b.PushKey(kbEnter);
    });
    EXPECT_EQ(InputBox("Titel", "Text:", s, 3), cmOK);
    EXPECT_EQ(s, "012");
}

TEST_F(MessageBoxTest, InputBoxUsesTheInstalledLineAndMakesRoomForALongLabel)
{
    // A type of its own lets the look step recognise the line that the installed factory made.
    struct TMarkedLine : TInputLine {
        using TInputLine::TInputLine;
    };
    // The factory is a plain function pointer, so the lambda cannot capture; it counts through
    // this static, which is reset because a static outlives a single run.
    static int made;
    made = 0;
    InputBoxLineFactory = [](const TRect& bounds, int maxLen) -> TInputLine* {
        ++made;
        return new TMarkedLine(bounds, maxLen);
    };
    const std::string label = "Erstelle /home/benutzer/texte/briefe/2024/";
    std::string s;
    TRect lineBounds;
    WhenOpen(
        [&] {
            // The line is the view holding the focus in the box.
            TView* box = TProgram::DeskTop->First();
            // The box is taken as the desktop's First() view; a failed ASSERT here returns only
            // from the look lambda, not from the test.
            auto* group = dynamic_cast<TGroup*>(box);
            ASSERT_NE(group, nullptr);
            ASSERT_NE(dynamic_cast<TMarkedLine*>(group->Current), nullptr);
            lineBounds = group->Current->GetBounds();
        },
        [](THeadlessBackend& b) {
            b.PushText("neu");
            b.PushKey(kbEnter);
        });
    const uint16_t result = InputBox("Verzeichnis erstellen", label, s, 13);
    // The default factory is put back right after the call, before any expectation, so later tests
    // get the plain line.
    InputBoxLineFactory = &DefaultInputBoxLine;
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s, "neu");
    // The label is 42 characters long, so the line must begin at box column 4 + 42 = 46.
    EXPECT_EQ(lineBounds.A.X, 4 + static_cast<int>(label.size()));
    EXPECT_GE(lineBounds.Width(), 13);
}

TEST(MessageBoxWithoutApplication, AnswersCancel)
{
    // Without the fixture no application exists and the desktop is null; both boxes must then
    // answer cmCancel and leave s unchanged.
    ASSERT_EQ(TProgram::DeskTop, nullptr);
    std::string s = "x";
    EXPECT_EQ(MessageBox("Text", mfError | mfOKButton), cmCancel);
    EXPECT_EQ(InputBox("Titel", "Text:", s, 5), cmCancel);
    EXPECT_EQ(s, "x");
}

}  // namespace
