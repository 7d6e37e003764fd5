#pragma once
// The help compiler: turns a help source into a compiled help file (help_file_format.md).
//
// The source is UTF-8 text; the compiled text is code page 850, and a character that code
// page 850 lacks is an error. Lines end with LF or CR LF; trailing blanks are ignored; a
// tab in a fixed line advances to the next multiple of 8 columns, elsewhere it is a blank.
//
//   ; a comment                 a line whose first character is ';' (anywhere)
//   .topic NAME = 27            a topic: its name and the help context it serves
//   .topic NAME = 40, OTHER = 42
//                               a topic serving several contexts: the first is named
//                               after the topic, each further one gets a name of its own
//   .topic NAME                 a topic reached only by cross references; it gets a
//                               context of its own from 61440 upward
//   Text of a paragraph, which  consecutive lines that start with a non-blank form one
//   may run over several lines. paragraph that wraps to the window width
//                               (a blank line separates paragraphs and stays as an
//                               empty line in the topic)
//     a fixed line              a line starting with a blank or tab is shown as written,
//                               never wrapped
//   See {Opening files:OPEN}    a cross reference showing "Opening files" and leading to
//   and {Index}.                topic OPEN; {Index} leads to the topic named Index
//
// Names are case-sensitive and consist of any characters but blanks and = , { } : ; \.
// Explicit contexts are 1 to 61439; each belongs to one topic. Topic names and the names of
// further contexts are one set of names: each is used once. A cross reference leads to
// the first context of its target and must end on the line it starts on; a reference text
// may contain ':' when the part after the last ':' is the target name. A backslash makes
// the next character plain text: \\ \{ \} \: \; \. (so "\." starts a text line with a
// dot). Leading and trailing blank lines of a topic are dropped; a topic needs text.
//
// Errors are reported as "file:line: message"; any error means no output.
//
// Besides the help file, the compiler writes a C++ header that names the explicit contexts,
// so that a program asks for help by name: "constexpr uint16_t hcNAME = 27;" for every
// context and its name (a topic's first, a further one's own). For it, each such name may
// hold letters A-Z and a-z, digits and '_' only. Topics without an explicit context get no
// constant: their numbers change whenever such a topic is added.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/stream.h"
#include "framework/help/help_file.h"

// Contexts from here up are given to topics that name none.
constexpr uint16_t kHelpFirstAutoContext = 61440;

struct THelpSourceTopic {
    std::string Name;
    int Line = 0;  // of its .topic line
    std::vector<uint16_t> Contexts;
    std::vector<std::string> ContextNames;  // one per context: Name, then the further ones' own
    THelpTopic Topic;
};

class THelpCompiler {
public:
    // Compiles source; fileName only appears in the messages. True without errors.
    bool Compile(std::string_view source, std::string_view fileName);
    // The messages of the last Compile or Write, in source order.
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<THelpSourceTopic>& Topics() const { return topics_; }
    // Writes the compiled file of the last successful Compile.
    bool Write(TStream& out);
    // The header naming the explicit contexts of the last successful Compile, in source
    // order; false, with messages in Errors, when a name cannot name a constant.
    bool WriteContextHeader(std::string& out);

private:
    // A line of text as read: code page 850 bytes and its references (Paragraph and Ref
    // still unset; Targets holds the names).
    struct TTextLine {
        std::string Text;
        std::vector<THelpCrossRef> Refs;
        std::vector<std::string> Targets;
        int Line = 0;
    };
    // A paragraph to be: a wrapping one joins its lines, a fixed one has one line, a blank
    // line has none.
    struct TSourceParagraph {
        std::vector<TTextLine> Lines;
        bool Wrap = false;
    };
    struct TSourceTopic {
        std::string Name;
        int Line = 0;
        std::vector<uint16_t> Contexts;
        std::vector<std::string> ContextNames;
        std::vector<TSourceParagraph> Paragraphs;
    };

    void Error(int line, const std::string& message);
    void ReadLine(std::string_view raw, int lineNo);
    void ReadTopicLine(const std::u32string& line, int lineNo);
    // Reads the contexts after "=", from line[i] on.
    void ReadContexts(const std::u32string& line, size_t i, int lineNo);
    // The line of the topic that already uses name for itself or a context, or 0.
    int LineUsingName(const std::string& name) const;
    bool ReadText(const std::u32string& line, bool fixed, int lineNo, TTextLine& out);
    // The steps of ReadText. A cross reference being read: its content as typed, escapes
    // resolved, and per character whether it was escaped (a ':' there is text).
    struct TOpenRef {
        bool Open = false;
        std::u32string Chars;
        std::vector<bool> Plain;
        int Start = 0;  // its '{' in the line
    };
    // The character after the backslash at line[i]; i moves onto it. False (reported)
    // when there is none or it needs no escape.
    bool ReadEscape(const std::u32string& line, size_t& i, int lineNo, char32_t& c);
    // Appends the reference just closed to out. False (reported) when it has no text or no
    // valid target; ok becomes false when a character of its text has no code page 850 form.
    bool AddCrossRef(const TOpenRef& ref, int lineNo, TTextLine& out, bool& ok);
    // Appends c in code page 850; false (reported) when it has no form there.
    bool EmitCp850(char32_t c, int lineNo, std::string& to);
    void FinishTopic();
    void Build();

    std::string fileName_;
    std::vector<std::pair<int, std::string>> messages_;  // line, message
    std::vector<std::string> errors_;
    std::vector<TSourceTopic> sources_;
    std::vector<THelpSourceTopic> topics_;
    bool inTopic_ = false;
    bool reportedStrayText_ = false;
    bool wrapOpen_ = false;  // the last paragraph wraps and takes further lines
    bool topicHasText_ = false;  // a text line was seen, even one with an error
};
