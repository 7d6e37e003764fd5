// The program's help text, as the build compiled it into KLXHELP.HLP, must answer every
// help context that the program's menus, dialogs and input lines ask for.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/stream.h"
#include "framework/help/help_file.h"

namespace {

namespace fs = std::filesystem;

// Pairs a help context number with a German label for the place in the program that asks for it.
// The label only feeds the failure trace, so a missing context is reported by number and place.
struct RequiredContext {
    uint16_t context;
    const char* where;
};

// Every help context the program gives to a menu, a menu item, a dialog or one of its
// controls, and the two the help commands open (1 and 145).
const RequiredContext kRequired[] = {
    {1, "Hilfe-Index"},
    {22, "Systemmen\x81"},
    {23, "\x9A" "ber Kalix"},
    {24, "Lizenz-Info"},
    {25, "Speicher"},
    {26, "Men\x81 Datei"},
    {27, "\x99" "ffnen..."},
    {28, "Diverse \x94" "ffnen..."},
    {29, "Eingabefenster Diverse \x94" "ffnen"},
    {30, "Gruppe \x94" "ffnen..."},
    {31, "Eingabefenster Gruppe \x94" "ffnen"},
    {32, "Neu"},
    {33, "Speichern"},
    {34, "Speichern als..."},
    {35, "Drucken..."},
    {40, "Dateiinformation..."},
    {42, "Dialog Dateiinformation"},
    {44, "Verzeichnis wechseln..."},
    {45, "OS/2-Shell"},
    {46, "Ende"},
    {47, "\x99" "ffnen-Dialog von Strg-Eingabetaste"},
    {50, "Schalter Abbruch"},
    {51, "Schalter OK"},
    {58, "Men\x81 Bearbeiten"},
    {59, "R\x81" "ckg\x84ngig"},
    {150, "Wiederherstellen"},
    {60, "Blockbeginn"},
    {61, "Block entmarkieren"},
    {62, "Ausschneiden"},
    {63, "Kopieren"},
    {64, "Einf\x81gen"},
    {65, "L\x94schen"},
    {66, "Zwischenablage zeigen"},
    {67, "Zeile l\x94schen"},
    {68, "Zeilenanfang l\x94schen"},
    {69, "Zeilenende l\x94schen"},
    {70, "Wort l\x94schen"},
    {71, "Zeile zentrieren"},
    {72, "Men\x81 Suchen"},
    {73, "Suchen... und Dialog Suchen"},
    {76, "Ersetzen... und Dialog Ersetzen"},
    {79, "Nochmals suchen"},
    {80, "Gehe zu..."},
    {81, "Eingabezeilen Gehe zu"},
    {82, "Textanfang"},
    {83, "Textende"},
    {84, "Seitenanfang"},
    {85, "Seitenende"},
    {86, "Zeilenanfang"},
    {87, "Zeilenende"},
    {88, "Wort links"},
    {89, "Wort rechts"},
    {90, "Men\x81 Makros"},
    {91, "Aufnehmen und Aufnahme stoppen"},
    {92, "Makro l\x94schen"},
    {93, "Abspielen"},
    {94, "Men\x81 Fenster"},
    {95, "Gr\x94\xE1" "e/Verschieben"},
    {96, "Zoom"},
    {97, "Nebeneinander"},
    {98, "\x9A" "bereinander"},
    {99, "N\x84" "chstes"},
    {100, "Letztes"},
    {101, "Schlie\xE1" "en"},
    {102, "Benutzerbildschirm"},
    {103, "Fensterliste"},
    {104, "Dialog Fensterliste"},
    {106, "Men\x81 Optionen"},
    {116, "Ascii-Code eingeben"},
    {117, "Dialog Ascii-Code eingeben"},
    {120, "Automatisches Einr\x81" "cken"},
    {121, "Automatischer Zeilenumbruch"},
    {122, "Rechter Rand..."},
    {123, "Eingabezeile Rechter Rand"},
    {124, "Notizblock"},
    {125, "Externes Programm"},
    {138, "Taschenrechner"},
    {139, "Kalender"},
    {140, "Ascii-Tabelle"},
    {142, "Men\x81 Hilfe"},
    {143, "Index"},
    {144, "Hilfe zur Hilfe (Men\x81punkt)"},
    {145, "Hilfe zur Hilfe"},
};

// The help file the build made beside the program, opened.
std::unique_ptr<THelpFile> OpenCompiledText()
{
    // The help file is looked for in the directory given by KLX_BINARY_DIR, which the build has to
    // define.
    const fs::path name = fs::path(KLX_BINARY_DIR) / "KLXHELP.HLP";
    auto file = std::make_unique<THelpFile>(std::make_unique<TBufStream>(name.string(), stOpenRead));
    // EXPECT reports a failed open with its path but does not stop the test. Returning null
    // instead lets each caller stop with ASSERT_NE, because gtest's fatal assertions work only in
    // functions returning void.
    EXPECT_EQ(file->Status(), hsOk) << name;
    return file->Status() == hsOk ? std::move(file) : nullptr;
}

TEST(HelpText, EveryRequiredContextHasATopicWithText)
{
    auto compiled = OpenCompiledText();
    ASSERT_NE(compiled, nullptr);
    THelpFile& file = *compiled;
    const std::vector<uint16_t> index = file.IndexContexts();
    const std::set<uint16_t> present(index.begin(), index.end());
    // The first paragraph of topic 0 is taken as the text shown when there is no help. A required
    // topic starting with the same text counts as unanswered. If topic 0 has no paragraphs, at(0)
    // throws and the test fails.
    const std::string noHelp = file.GetTopic(0)->Paragraphs().at(0).Text;

    for (const RequiredContext& r : kRequired) {
        // Labels every failure in this iteration with the context number and its place.
        SCOPED_TRACE(std::to_string(r.context) + " " + r.where);
        // Presence in the index is checked apart from the topic's content, so a failure shows
        // which of the two is lacking.
        EXPECT_TRUE(present.count(r.context));
        auto topic = file.GetTopic(r.context);
        EXPECT_FALSE(topic->IsDamaged());
        // ASSERT ends the test at the first empty topic, because the [0] below would otherwise
        // index past the end.
        ASSERT_FALSE(topic->Paragraphs().empty());
        EXPECT_NE(topic->Paragraphs()[0].Text, noHelp);
        // Sums the characters of all paragraphs. For example, paragraphs of 30 and 25 characters
        // give 55, which fails the check for more than 60.
        size_t letters = 0;
        for (const THelpParagraph& p : topic->Paragraphs()) letters += p.Text.size();
        EXPECT_GT(letters, 60u) << "too little text to explain anything";
    }
}

// Every reference leads to a topic, and every topic can be reached from the index, so the
// user can find all of the help by following references.
TEST(HelpText, ReferencesLeadToTopicsAndTheIndexReachesEveryTopic)
{
    auto compiled = OpenCompiledText();
    ASSERT_NE(compiled, nullptr);
    THelpFile& file = *compiled;
    const std::vector<uint16_t> index = file.IndexContexts();
    const std::set<uint16_t> present(index.begin(), index.end());

    // Each indexed topic is fetched once and kept, so the reference check, the walk and the
    // comparison of shared topics all read the same objects.
    std::map<uint16_t, std::unique_ptr<THelpTopic>> topics;
    for (uint16_t c : index) topics[c] = file.GetTopic(c);
    for (const auto& [context, topic] : topics)
        for (const THelpCrossRef& r : topic->CrossRefs())
            EXPECT_TRUE(present.count(r.Ref)) << "context " << context << " refers to missing " << r.Ref;

    // A depth-first walk from context 1, the index. The set records each context once, so cycles
    // of references end.
    std::set<uint16_t> reached{1};
    std::vector<uint16_t> pending{1};
    while (!pending.empty()) {
        const uint16_t c = pending.back();
        pending.pop_back();
        // A reference to a context absent from the index leads nowhere. The check above has
        // already reported it.
        if (!topics.count(c)) continue;
        for (const THelpCrossRef& r : topics[c]->CrossRefs())
            if (reached.insert(r.Ref).second) pending.push_back(r.Ref);
    }
    // An unreached context still passes when its topic equals, by THelpTopic's ==, the topic of
    // some reached context.
    for (const auto& [context, topic] : topics) {
        if (reached.count(context)) continue;
        // A context sharing its topic with a reached one is reached too.
        bool shared = false;
        // Compares against every reached context that has a topic. The loop keeps going after a
        // match.
        for (uint16_t r : reached)
            if (topics.count(r) && *topics[r] == *topic) shared = true;
        EXPECT_TRUE(shared) << "context " << context << " cannot be reached from the index";
    }
}

}  // namespace
