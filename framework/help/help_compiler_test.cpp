#include "framework/help/help_compiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kSource = R"(; Kommentar vor dem ersten Thema
.topic Index = 1
Willkommen in der Hilfe. Lesen Sie {Dateien öffnen:OPEN}
oder springen Sie zum {Suchen}.

Tasten:
  F3	{Öffnen:OPEN}
  Umsch-F1 Index

.topic OPEN = 27, OPEN_DIALOG = 28
Öffnet eine Datei; \{keine Referenz\} und ein Doppelpunkt\: hier.
{Mehr: Details:Details}

.topic Suchen=73
Sucht Text. Zurück zum {Index}.
.topic Details
Nur über Verweise erreichbar.
)";

TEST(HelpCompiler, BuildsTopicsParagraphsAndReferences)
{
    THelpCompiler c;
    ASSERT_TRUE(c.Compile(kSource, "test.txt")) << (c.Errors().empty() ? "" : c.Errors()[0]);
    const auto& topics = c.Topics();
    ASSERT_EQ(topics.size(), 4u);

    EXPECT_EQ(topics[0].Name, "Index");
    EXPECT_EQ(topics[0].Line, 2);
    EXPECT_EQ(topics[0].Contexts, (std::vector<uint16_t>{1}));
    // Wrapped lines are joined with one blank, a tab in a fixed line goes to column 8,
    // trailing blank lines of a topic are dropped, text is code page 850.
    const std::vector<THelpParagraph> indexParagraphs = {
        {"Willkommen in der Hilfe. Lesen Sie Dateien \x94" "ffnen oder springen Sie zum Suchen.", true},
        {"", false},
        {"Tasten:", true},
        {"  F3    \x99" "ffnen", false},
        {"  Umsch-F1 Index", false},
    };
    EXPECT_EQ(topics[0].Topic.Paragraphs(), indexParagraphs);
    const std::vector<THelpCrossRef> indexRefs = {{0, 35, 14, 27}, {0, 72, 6, 73}, {3, 8, 6, 27}};
    EXPECT_EQ(topics[0].Topic.CrossRefs(), indexRefs);

    EXPECT_EQ(topics[1].Contexts, (std::vector<uint16_t>{27, 28}));
    EXPECT_EQ(topics[1].ContextNames, (std::vector<std::string>{"OPEN", "OPEN_DIALOG"}));
    EXPECT_EQ(topics[1].Topic.Paragraphs()[0].Text,
              "\x99" "ffnet eine Datei; {keine Referenz} und ein Doppelpunkt: hier. Mehr: Details");
    // The last ':' separates the target; the reference goes to an automatic context.
    ASSERT_EQ(topics[1].Topic.GetNumCrossRefs(), 1);
    EXPECT_EQ(topics[1].Topic.CrossRefs()[0], (THelpCrossRef{0, 63, 13, kHelpFirstAutoContext}));

    EXPECT_EQ(topics[2].Contexts, (std::vector<uint16_t>{73}));
    EXPECT_EQ(topics[3].Contexts, (std::vector<uint16_t>{kHelpFirstAutoContext}));
}

TEST(HelpCompiler, OutputReadsBackWithTheSameTopicsReferencesAndContexts)
{
    THelpCompiler c;
    ASSERT_TRUE(c.Compile(kSource, "test.txt"));
    auto out = std::make_unique<TMemoryStream>();
    ASSERT_TRUE(c.Write(*out));
    THelpFile file(std::make_unique<TMemoryStream>(out->Bytes()));
    ASSERT_EQ(file.Status(), hsOk);

    std::vector<uint16_t> contexts;
    for (const THelpSourceTopic& t : c.Topics()) {
        for (uint16_t context : t.Contexts) {
            SCOPED_TRACE(t.Name + " " + std::to_string(context));
            contexts.push_back(context);
            EXPECT_EQ(*file.GetTopic(context), t.Topic);
        }
    }
    std::sort(contexts.begin(), contexts.end());
    EXPECT_EQ(file.IndexContexts(), contexts);
}

TEST(HelpCompiler, FaultySourcesGiveMessagesWithLineNumbers)
{
    const struct {
        const char* source;
        const char* message;  // the first message, "test.txt:" omitted
    } cases[] = {
        {"Text\n.topic A = 1\nx\n", "1: text before the first .topic line"},
        {"\n.topic A = 1\nSiehe {B}.\n", "3: cross reference to an unknown topic 'B'"},
        {".topic A = 1\nx\n.topic A = 2\ny\n", "3: topic name 'A' is already used at line 1"},
        {".topic A = 1\nx\n.topic B = 2, 1\ny\n", "3: help context 1 is already given to topic 'A' at line 1"},
        {".topic A = 0\nx\n", "1: help context '0' is no number from 1 to 61439"},
        {".topic A = 61440\nx\n", "1: help context '61440' is no number from 1 to 61439"},
        {".topic A = 1 2\nx\n", "1: expected ',' between help contexts"},
        {".topic A = 1, 2\nx\n", "1: help context 2 needs a name of its own (write NAME = 2)"},
        {".topic A = B = 1\nx\n", "1: the first help context is named after the topic; only further ones take a name"},
        {".topic A = 1, A = 2\nx\n", "1: name 'A' is already used at line 1"},
        {".topic A = 1, B = 2\nx\n.topic C = 3, B = 4\ny\n", "3: name 'B' is already used at line 1"},
        {".topic A = 1, B = 2\nx\n.topic B = 3\ny\n", "3: topic name 'B' is already used at line 1"},
        {".topic A = 1, B:C = 2\nx\n", "1: 'B:C' is no valid name for a help context"},
        {".topic A = 1, B = x\nx\n", "1: help context 'x' is no number from 1 to 61439"},
        {".topic A = 1,\nx\n", "1: help context '' is no number from 1 to 61439"},
        {".topic A 1\nx\n", "1: expected '=' and help contexts after the topic name"},
        {".topic\nx\n", "1: the .topic line needs a topic name"},
        {".topic A:B = 1\nx\n", "1: 'A:B' is no valid topic name (no blanks or = , { } : ; \\)"},
        {".topics A = 1\nx\n", "1: unknown directive '.topics' (only .topic is known)"},
        {".topic A = 1\n.5 Zoll\n", "2: a text line cannot start with '.' (write \\. for a dot)"},
        {".topic A = 1\nx\n\nSiehe {Index\n", "4: unterminated '{' (column 7)"},
        {".topic A = 1\nein } zu viel\n", "2: '}' without '{' (write \\} for a brace)"},
        {".topic A = 1\n{a {b}}\n", "2: '{' inside a cross reference"},
        {".topic A = 1\nx {:A}\n", "2: a cross reference without text"},
        {".topic A = 1\nx {Text:}\n", "2: a cross reference without a target after ':'"},
        {".topic A = 1\nx {zwei Worte}\n", "2: 'zwei Worte' is no valid topic name; write {text:NAME}"},
        {".topic A = 1\nNihon \xE6\x97\xA5\n", "2: character U+65E5 '\xE6\x97\xA5' has no code page 850 form"},
        {".topic A = 1\nkaputt \xC3\n", "2: the line is not valid UTF-8"},
        {".topic A = 1\nGlocke \x07\n", "2: control character U+0007 in the text"},
        {".topic A = 1\nC:\\temp\n", "2: unknown escape '\\t' (write \\\\ for a backslash)"},
        {".topic A = 1\nx\\\n", "2: a backslash at the end of a line (write \\\\ for a backslash)"},
        {".topic A = 1\n\n; nur Kommentar\n.topic B = 2\ny\n", "1: topic 'A' has no text"},
        {"; nichts\n\n", "2: the source holds no .topic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        THelpCompiler compiler;
        EXPECT_FALSE(compiler.Compile(c.source, "test.txt"));
        ASSERT_FALSE(compiler.Errors().empty());
        EXPECT_EQ(compiler.Errors()[0], std::string("test.txt:") + c.message);
        EXPECT_TRUE(compiler.Topics().empty());
        TMemoryStream out;
        EXPECT_FALSE(compiler.Write(out));  // nothing to write after a failed compile
        EXPECT_EQ(out.GetSize(), 0);
    }
}

TEST(HelpCompiler, ReportsEveryErrorInLineOrder)
{
    THelpCompiler c;
    EXPECT_FALSE(c.Compile(".topic A = 1\n} eins\n.topic B = 1\nzwei {\n", "h.txt"));
    EXPECT_EQ(c.Errors(), (std::vector<std::string>{
                              "h.txt:2: '}' without '{' (write \\} for a brace)",
                              "h.txt:3: help context 1 is already given to topic 'A' at line 1",
                              "h.txt:4: unterminated '{' (column 6)",
                          }));
}

TEST(HelpCompiler, ContextHeaderNamesTheExplicitContextsInSourceOrder)
{
    THelpCompiler c;
    ASSERT_TRUE(c.Compile(kSource, "/irgendwo/test.txt"));
    std::string header;
    ASSERT_TRUE(c.WriteContextHeader(header));
    // Details reached only by references has no constant.
    EXPECT_EQ(header,
              "// The help contexts of test.txt, named after their topics. Written by klxhelpc; do not edit.\n"
              "#pragma once\n"
              "#include <cstdint>\n\n"
              "constexpr uint16_t hcIndex = 1;\n"
              "constexpr uint16_t hcOPEN = 27;\n"
              "constexpr uint16_t hcOPEN_DIALOG = 28;\n"
              "constexpr uint16_t hcSuchen = 73;\n");

    // A name the help file takes but a constant cannot.
    ASSERT_TRUE(c.Compile(".topic Index = 1\nx\n.topic Gr\xC3\xB6\xC3\x9F" "e = 2, Zwei-Drei = 3\ny\n", "h.txt"));
    EXPECT_FALSE(c.WriteContextHeader(header));
    EXPECT_EQ(header, "");
    EXPECT_EQ(c.Errors(), (std::vector<std::string>{
                              "h.txt:3: 'Gr\xC3\xB6\xC3\x9F" "e' cannot name a constant (letters A-Z and a-z, digits and _ only)",
                              "h.txt:3: 'Zwei-Drei' cannot name a constant (letters A-Z and a-z, digits and _ only)",
                          }));

    EXPECT_FALSE(c.Compile(".topic A = 1\n", "h.txt"));
    EXPECT_FALSE(c.WriteContextHeader(header));  // nothing compiled
}

TEST(HelpCompiler, AcceptsWindowsLineEndsAndAByteOrderMark)
{
    THelpCompiler c;
    ASSERT_TRUE(c.Compile("\xEF\xBB\xBF.topic A = 1\r\nZeile eins\r\nZeile zwei  \r\n", "w.txt"));
    EXPECT_EQ(c.Topics()[0].Topic.Paragraphs(), (std::vector<THelpParagraph>{{"Zeile eins Zeile zwei", true}}));
}

}  // namespace
