// Screen tests of the static text layout and of parameter texts.
#include "framework/dialogs/static_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/dialogs/param_text.h"
#include "framework/testing/dialog_fixture.h"

namespace {

using StaticTextTest = DialogScreenTest;

// Reads every row of a view, in the view's own coordinates, as one string per row.
std::vector<std::string> Rows(const TView* v)
{
    std::vector<std::string> rows;
    for (int y = 0; y < v->Size.Y; ++y) rows.push_back(DialogScreenTest::Text(v, 0, y, v->Size.X));
    return rows;
}

TEST_F(StaticTextTest, LaysOutWordsLinesAndCentring)
{
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> rows;
    };
    // At width 10, "Dies ist" fills 8 columns and adding " ein" would need 12, so "ein" starts the
    // next row. In "ab    cd" at width 4, the blanks before "cd" are dropped at the wrap.
    const Case cases[] = {
        {"words wrap at the width", "Dies ist ein langer Text", 10, {"Dies ist  ", "ein langer", "Text      "}},
        {"blanks at a wrap point are dropped", "ab    cd", 4, {"ab  ", "cd  ", "    "}},
        {"a word longer than the width is cut", "Donaudampfschiff", 6, {"Donaud", "ampfsc", "hiff  "}},
        {"CR LF and CR each end a line once", "eins\r\nzwei\rdrei", 6, {"eins  ", "zwei  ", "drei  "}},
        {"LF and LF CR each end a line once", "eins\nzwei\n\rdrei", 6, {"eins  ", "zwei  ", "drei  "}},
        {"two breaks in a row leave an empty line", "a\r\n\r\nb", 5, {"a    ", "     ", "b    "}},
        {"LF LF is two breaks, CR CR too", "a\n\nb\r\rc", 5, {"a    ", "     ", "b    "}},
        {"a break at the width is no extra line", "abcd\nef", 4, {"abcd", "ef  ", "    "}},
        {"code 3 centres up to the line end", "\x03Mitte\rlinks", 11, {"   Mitte   ", "links      ", "           "}},
        {"a line feed ends the centring too", "\x03Mitte\nlinks", 11, {"   Mitte   ", "links      ", "           "}},
        {"centring goes on over wrapped lines", "\x03zwei Zeilen lang", 8, {"  zwei  ", " Zeilen ", "  lang  "}},
        {"an empty text leaves blanks", "", 3, {"   ", "   ", "   "}},
    };
    auto* d = new TDialog(TRect(0, 0, 40, 12), "");
    Open(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each view is three rows high (rows 2 to 4), so every case shows exactly three rows.
        auto* t = new TStaticText(TRect(2, 2, 2 + c.width, 5), c.text);
        d->Insert(t);
        EXPECT_EQ(Rows(t), c.rows);
        // The last column is checked so that the blank padding is shown to carry the static text
        // colour as well.
        for (int y = 0; y < 3; ++y) EXPECT_EQ(Attr(t, c.width - 1, y), dlgcolor::StaticText);
        delete t;
    }
}

TEST_F(StaticTextTest, ZeroSizeShowsNothing)
{
    auto* d = new TDialog(TRect(0, 0, 20, 6), "");
    Open(d);
    const std::string before = Text(d, 0, 2, 20);
    // The first view has no width and the second no height.
    TStaticText* views[] = {new TStaticText(TRect(2, 2, 2, 4), "Text ohne Platz"),
                            new TStaticText(TRect(4, 2, 12, 2), "Text")};
    for (TStaticText* t : views) {
        d->Insert(t);
        t->Draw();  // the layout must end even where nothing fits
    }
    // Neither view writes anything, so the dialog's row stays as it was.
    EXPECT_EQ(Text(d, 0, 2, 20), before);
}

TEST_F(StaticTextTest, ParamTextFormatsItsParameters)
{
    auto* d = new TDialog(TRect(0, 0, 40, 8), "");
    auto* t = new TParamText(TRect(2, 2, 30, 3), "Zeile %d, Spalte %d", 2);
    d->Insert(t);
    Open(d);
    EXPECT_EQ(t->DataSize(), 2 * sizeof(int32_t));
    const int32_t in[2] = {12, -5};
    t->SetData(in);
    // The 28-column view pads the 19 characters of formatted text with 9 blanks.
    EXPECT_EQ(Text(t, 0, 0, 28), "Zeile 12, Spalte -5" + std::string(9, ' '));
    int32_t out[2] = {};
    t->GetData(out);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[1], -5);

    t->Text = "%-8s|%c";
    // "%-8s" left-aligns "Datei" in 8 columns, so three blanks stand before the bar.
    t->SetParams({"Datei", '\x84'});
    EXPECT_EQ(Text(t, 0, 0, 11), "Datei   |\x84 ");
    // Missing parameters format as nothing rather than failing.
    t->SetParams({});
    EXPECT_EQ(Text(t, 0, 0, 10), "        | ");
}

}  // namespace
