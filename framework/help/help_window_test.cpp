// Screen tests of the help window and its viewer: a small help file compiled in memory,
// the window run modally on the application with input queued step by step.
#include "framework/help/help_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/event_queue.h"
#include "framework/core/stream.h"
#include "framework/help/help_compiler.h"
#include "framework/help/help_file.h"
#include "framework/help/help_viewer.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/frame.h"

namespace {

// Colours of the framework's default palette: help entries 69-71 and the active frame 65.
constexpr uint8_t kText = 0x30;
constexpr uint8_t kKeyword = 0x3E;
constexpr uint8_t kSelected = 0x1E;
constexpr uint8_t kFrameActive = 0x3F;

// Contexts of the topics below.
constexpr uint16_t kStart = 1, kSuchen = 2, kOeffnen = 3, kEnde = 4, kLang = 5, kSchmal = 6, kKaputt = 7;

std::string LongTopic()
{
    std::string s = ".topic Lang = 5\n  {Start}\n";
    for (int i = 1; i <= 38; ++i) s += "  Zeile " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
    s += "  Breite Zeile" + std::string(52, '.') + "ENDE\n";  // 70 columns
    s += "  {Suchen}\n";
    return s;
}

std::string Source()
{
    return ".topic Start = 1\n"
           "Siehe {Suchen} oder {Datei \xC3\xB6" "ffnen:Oeffnen}.\n"
           "  Fest: {Ende}\n"
           ".topic Suchen = 2\n"
           "Sucht Text im Editor.\n"
           ".topic Oeffnen = 3\n"
           "\xC3\x96" "ffnet eine Datei.\n"
           ".topic Ende = 4\n"
           "Beendet das Programm.\n" +
           LongTopic() +
           ".topic Schmal = 6\n"
           "  {Start}\n"
           "Mehr dazu: {Arbeiten mit sehr langen Verweisen:Ende} hier.\n"
           "\n"
           "{Donaudampfschifffahrtsgesellschaft:Ende} hier.\n"
           ".topic Kaputt = 7\n"
           "Lesbarer Anfang.\n"
           "  fester Rest\n";
}

std::string CompiledHelp()
{
    THelpCompiler compiler;
    EXPECT_TRUE(compiler.Compile(Source(), "test.txt")) << (compiler.Errors().empty() ? "" : compiler.Errors()[0]);
    TMemoryStream out;
    EXPECT_TRUE(compiler.Write(out));
    return out.Bytes();
}

uint32_t Get32(const std::string& b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                                 static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
}

// The help file with the second paragraph of topic Kaputt broken: its flags byte holds a
// bit the format does not know, so the reader stops there.
std::string DamagedHelp()
{
    std::string b = CompiledHelp();
    const size_t contexts = static_cast<uint8_t>(b[12]) | static_cast<uint8_t>(b[13]) << 8;
    const size_t table = 24 + contexts * 4;
    const int topic = 6;  // topics are numbered in source order
    const size_t record = Get32(b, table + topic * 8);
    // Paragraph and reference counts, then "Lesbarer Anfang." with its flags and length.
    b[record + 4 + 3 + 16] = '\x80';
    return b;
}

class HelpWindowTest : public ::testing::Test {
protected:
    TTestScreen screen;
    std::unique_ptr<TApplication> app = std::make_unique<TApplication>();
    THelpWindow* window = nullptr;

    ~HelpWindowTest() override
    {
        screen.Backend.OnIdle = nullptr;
        Destroy(window);
    }

    THelpViewer* Viewer() { return window->Viewer; }

    void Open(uint16_t context, const std::string& help = CompiledHelp())
    {
        window = new THelpWindow(new THelpFile(std::make_unique<TMemoryStream>(help)), context);
        ASSERT_EQ(app->ValidView(window), window);
    }

    // Runs the window modally as the application does. Each step runs when the window
    // waits for input: it checks the screen and queues the next input. A window still
    // open after the last step is a failure (and is then ended).
    uint16_t Run(std::vector<std::function<void()>> steps)
    {
        size_t next = 0;
        screen.Backend.OnIdle = [&](THeadlessBackend&) {
            // The backend is asked on every poll; a step waits until the framework has
            // handled everything queued before it.
            if (TEventQueue::HasEvent() || TProgram::Pending.What != evNothing) return;
            if (next < steps.size()) {
                steps[next++]();
            } else {
                ADD_FAILURE() << "the help window is still open\n" << ScreenDump();
                window->EndModal(cmOK);
            }
        };
        const uint16_t result = app->ExecView(window);
        screen.Backend.OnIdle = nullptr;
        EXPECT_EQ(next, steps.size()) << "the window closed before the last step";
        return result;
    }

    // Viewer cells on the screen (the window is centred: the viewer starts at 17,4).
    TPoint At(int x, int y) { return window->Origin + Viewer()->Origin + TPoint{x, y}; }
    std::string Row(int y)
    {
        const TPoint p = At(0, y);
        return ScreenText(p.X, p.Y, Viewer()->Size.X);
    }
    // The row's text without the blanks that fill the view.
    std::string Text(int y)
    {
        std::string s = Row(y);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    uint8_t Attr(int x, int y)
    {
        const TPoint p = At(x, y);
        return ScreenAttr(p.X, p.Y);
    }
    // The attributes of n cells from x, to compare a keyword at once.
    std::vector<uint8_t> Attrs(int x, int y, int n)
    {
        std::vector<uint8_t> a;
        for (int i = 0; i < n; ++i) a.push_back(Attr(x + i, y));
        return a;
    }
    static std::vector<uint8_t> Same(uint8_t attr, int n) { return std::vector<uint8_t>(static_cast<size_t>(n), attr); }

    void Key(uint16_t key, uint16_t shift = 0) { screen.Backend.PushKey(key, shift); }
    void Click(int x, int y, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            screen.Backend.PushMouse(evMouseDown, At(x, y));
            screen.Backend.PushMouse(evMouseUp, At(x, y), 0);
        }
    }
};

TEST_F(HelpWindowTest, ShowsTheTopicCentredWithKeywordColoursAndEscEndsTheRun)
{
    Open(kStart);
    const uint16_t result = Run({[&] {
        // 50x18, centred on the 80x25 screen, the title in the active frame.
        EXPECT_EQ(window->GetBounds(), TRect(15, 3, 65, 21));
        EXPECT_NE(ScreenRow(3).find(" Hilfe "), std::string::npos);
        EXPECT_EQ(ScreenChar(15, 3), 0xC9);
        EXPECT_EQ(ScreenAttr(15, 3), kFrameActive);
        EXPECT_EQ(Viewer()->GetBounds(), TRect(2, 1, 48, 17));

        EXPECT_EQ(Text(0), "Siehe Suchen oder Datei \x94" "ffnen.");
        EXPECT_EQ(Text(1), "  Fest: Ende");
        EXPECT_EQ(Text(2), "");
        // The first reference is selected, the others are keywords, the rest is text.
        EXPECT_EQ(Attrs(0, 0, 6), Same(kText, 6));
        EXPECT_EQ(Attrs(6, 0, 6), Same(kSelected, 6));
        EXPECT_EQ(Attr(12, 0), kText);
        EXPECT_EQ(Attrs(18, 0, 12), Same(kKeyword, 12));
        EXPECT_EQ(Attrs(8, 1, 4), Same(kKeyword, 4));
        EXPECT_EQ(Attr(45, 15), kText);
        Key(kbEsc);
    }});
    EXPECT_EQ(result, cmCancel);
    EXPECT_EQ(window->Owner, nullptr);
    EXPECT_EQ(ScreenRow(3).find(" Hilfe "), std::string::npos);
}

TEST_F(HelpWindowTest, CloseIconEndsTheRun)
{
    Open(kStart);
    const uint16_t result = Run({[&] {
        ASSERT_EQ(ScreenText(17, 3, 3), "[\xFE]");
        screen.Backend.PushMouse(evMouseDown, {18, 3});
        screen.Backend.PushMouse(evMouseUp, {18, 3}, 0);
    }});
    EXPECT_EQ(result, cmCancel);
}

TEST_F(HelpWindowTest, TabAndShiftTabMoveTheSelectionRoundTheReferences)
{
    Open(kStart);
    Run({[&] { Key(kbTab); },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 1);
             EXPECT_EQ(Attrs(6, 0, 6), Same(kKeyword, 6));
             EXPECT_EQ(Attrs(18, 0, 12), Same(kSelected, 12));
             Key(kbTab);
             Key(kbTab);  // past the last reference back to the first
         },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 0);
             EXPECT_EQ(Attrs(6, 0, 6), Same(kSelected, 6));
             Key(kbShiftTab);  // before the first: the last
         },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 2);
             EXPECT_EQ(Attrs(8, 1, 4), Same(kSelected, 4));
             EXPECT_EQ(Attrs(6, 0, 6), Same(kKeyword, 6));
             Key(kbEsc);
         }});
}

TEST_F(HelpWindowTest, EnterFollowsTheSelectedReferenceAndAltF1GoesBack)
{
    Open(kStart);
    Run({[&] {
             Key(kbTab);
             Key(kbEnter);
         },
         [&] {
             EXPECT_EQ(Text(0), "\x99" "ffnet eine Datei.");
             EXPECT_EQ(Text(1), "");
             EXPECT_EQ(Viewer()->Context, kOeffnen);
             EXPECT_EQ(Viewer()->Selected, -1);
             Key(kbEnter);  // no reference here: nothing happens
             Key(kbTab);
         },
         [&] {
             EXPECT_EQ(Viewer()->Context, kOeffnen);
             EXPECT_EQ(Text(0), "\x99" "ffnet eine Datei.");
             Key(kbAltF1);
         },
         [&] {
             // Back on the first topic with the reference that was followed selected.
             EXPECT_EQ(Text(0), "Siehe Suchen oder Datei \x94" "ffnen.");
             EXPECT_EQ(Attrs(18, 0, 12), Same(kSelected, 12));
             Key(kbShiftTab);
             Key(kbEnter);
         },
         [&] {
             EXPECT_EQ(Viewer()->Context, kSuchen);
             EXPECT_EQ(Text(0), "Sucht Text im Editor.");
             Key(kbBack);
             Key(kbBack);  // nothing more to go back to
         },
         [&] {
             EXPECT_EQ(Viewer()->Context, kStart);
             EXPECT_EQ(Viewer()->HistorySize(), 0u);
             Key(kbEsc);
         }});
}

TEST_F(HelpWindowTest, KeysScrollALongTopicAndTabScrollsTheSelectionIntoView)
{
    Open(kLang);
    Run({[&] {
             EXPECT_EQ(Text(0), "  Start");
             EXPECT_EQ(Text(15), "  Zeile 15");
             Key(kbDown);
         },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 01");
             Key(kbPgDn);  // a page is the height less one line
         },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 16");
             Key(kbCtrlPgDn);  // 41 lines, 16 shown
         },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 25");
             EXPECT_EQ(Text(15), "  Suchen");
             EXPECT_EQ(Row(14), std::string("  Breite Zeile") + std::string(32, '.'));
             Key(kbEnd);  // to the end of the widest line
         },
         [&] {
             EXPECT_EQ(Text(14), std::string(42, '.') + "ENDE");
             Key(kbHome);
             Key(kbUp);
             Key(kbPgUp);
         },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 09");
             EXPECT_EQ(Text(14), "  Zeile 23");
             Key(kbCtrlPgUp);
             Key(kbShiftTab);  // the last reference, at the bottom of the topic
         },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 1);
             EXPECT_EQ(Text(15), "  Suchen");
             EXPECT_EQ(Attrs(2, 15, 6), Same(kSelected, 6));
             Key(kbTab);  // the first, at the top
         },
         [&] {
             EXPECT_EQ(Text(0), "  Start");
             EXPECT_EQ(Attrs(2, 0, 5), Same(kSelected, 5));
             Key(kbEsc);
         }});
}

// The wheel over the text scrolls it by three lines, within the topic, and the selected
// reference stays selected.
TEST_F(HelpWindowTest, WheelScrollsTheTopic)
{
    Open(kLang);
    const auto wheel = [&](uint8_t direction, int times = 1) {
        for (int i = 0; i < times; ++i) screen.Backend.PushWheel(At(5, 5), direction);
    };
    Run({[&] { wheel(mwDown); },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 03");
             wheel(mwDown, 20);
         },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 25");  // 41 lines, 16 shown
             wheel(mwUp);
         },
         [&] {
             EXPECT_EQ(Text(0), "  Zeile 22");
             EXPECT_EQ(Viewer()->Selected, 0);
             Key(kbEsc);
         }});
}

TEST_F(HelpWindowTest, ClickSelectsAReferenceAndDoubleClickFollowsIt)
{
    Open(kStart);
    Run({[&] { Click(20, 0); },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 1);
             EXPECT_EQ(Attrs(18, 0, 12), Same(kSelected, 12));
             EXPECT_EQ(Attrs(6, 0, 6), Same(kKeyword, 6));
             Click(2, 0);  // plain text
             Click(13, 0);  // just after a keyword
         },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 1);
             EXPECT_EQ(Viewer()->Context, kStart);
             Click(11, 1, 2);
         },
         [&] {
             EXPECT_EQ(Viewer()->Context, kEnde);
             EXPECT_EQ(Text(0), "Beendet das Programm.");
             Key(kbEsc);
         }});
}

TEST_F(HelpWindowTest, AResizedWindowWrapsTheTextAgainAndKeepsBrokenReferencesWhole)
{
    Open(kSchmal);
    Run({[&] {
             EXPECT_EQ(Text(1), "Mehr dazu: Arbeiten mit sehr langen Verweisen");
             EXPECT_EQ(Text(2), "hier.");
             // Ctrl-F5 (the status line's cmResize): Shift-arrows size the window, Enter ends.
             Key(kbCtrlF5);
             for (int i = 0; i < 26; ++i) Key(kbLeft, kbLeftShift);
             Key(kbEnter);
         },
         [&] {
             ASSERT_EQ(window->Size.X, 24);
             ASSERT_EQ(Viewer()->Size.X, 20);
             EXPECT_EQ(Text(0), "  Start");
             EXPECT_EQ(Text(1), "Mehr dazu:");
             EXPECT_EQ(Text(2), "Arbeiten mit sehr");
             EXPECT_EQ(Text(3), "langen Verweisen");
             EXPECT_EQ(Text(4), "hier.");
             // The long reference is broken over two lines: both parts are its keyword.
             EXPECT_EQ(Attrs(0, 2, 17), Same(kKeyword, 17));
             EXPECT_EQ(Attrs(0, 3, 16), Same(kKeyword, 16));
             EXPECT_EQ(Attr(16, 3), kText);
             // A reference without blanks is cut where the line ends.
             EXPECT_EQ(Text(6), "Donaudampfschifffahr");
             EXPECT_EQ(Text(7), "tsgesellschaft hier.");
             EXPECT_EQ(Attrs(0, 6, 20), Same(kKeyword, 20));
             EXPECT_EQ(Attrs(0, 7, 14), Same(kKeyword, 14));
             EXPECT_EQ(Attr(14, 7), kText);
             Click(3, 3);  // its second part
         },
         [&] {
             EXPECT_EQ(Viewer()->Selected, 1);
             EXPECT_EQ(Attrs(0, 2, 17), Same(kSelected, 17));
             EXPECT_EQ(Attrs(0, 3, 16), Same(kSelected, 16));
             EXPECT_EQ(Attrs(2, 0, 5), Same(kKeyword, 5));
             Key(kbEnter);
         },
         [&] {
             EXPECT_EQ(Viewer()->Context, kEnde);
             EXPECT_EQ(Text(0), "Beendet das");
             EXPECT_EQ(Text(1), "Programm.");
             Key(kbEsc);
         }});
}

TEST_F(HelpWindowTest, DamagedTopicShowsWhatIsReadableAndANote)
{
    Open(kKaputt, DamagedHelp());
    Run({[&] {
        EXPECT_EQ(Text(0), "Lesbarer Anfang.");
        EXPECT_EQ(Text(1), "");
        EXPECT_TRUE(Text(2).starts_with("Dieses Hilfethema ist in der")) << ScreenDump();
        EXPECT_FALSE(ScreenContains("fester Rest"));
        EXPECT_TRUE(Viewer()->Topic->IsDamaged());
        Key(kbEsc);
    }});
}

TEST_F(HelpWindowTest, ContextWithoutTopicLeadsToTheIndex)
{
    Open(999);
    Run({[&] {
             EXPECT_TRUE(Text(0).starts_with("F\x81r dieses Thema ist leider keine Hilfe")) << ScreenDump();
             Key(kbEnter);
         },
         [&] {
             EXPECT_EQ(Viewer()->Context, kStart);
             Key(kbEsc);
         }});
}

TEST(HelpWindowValidTest, AWindowWithoutAUsableHelpFileIsNotValid)
{
    TTestScreen screen;
    auto app = std::make_unique<TApplication>();
    EXPECT_EQ(app->ValidView(new THelpWindow(nullptr, kStart)), nullptr);
    auto* notHelp = new THelpWindow(new THelpFile(std::make_unique<TMemoryStream>("kein Hilfetext")), kStart);
    EXPECT_EQ(app->ValidView(notHelp), nullptr);
    auto* good = new THelpWindow(new THelpFile(std::make_unique<TMemoryStream>(CompiledHelp())), kStart);
    EXPECT_EQ(app->ValidView(good), good);
    Destroy(good);
}

}  // namespace
