#include "framework/help/help_compiler.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "framework/core/cp850.h"

namespace {

constexpr std::u32string_view kEscapable = U"\\{}:;.";
constexpr std::u32string_view kNotInNames = U" \t=,{}:;\\";

// Decodes UTF-8; false for malformed input (bad sequences, overlong forms, surrogates).
bool DecodeUtf8(std::string_view s, std::u32string& out)
{
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<uint8_t>(s[i]);
        int extra;
        char32_t c;
        if (b < 0x80) { c = b; extra = 0; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
        else return false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) return false;
            const auto cb = static_cast<uint8_t>(s[i + k]);
            if ((cb & 0xC0) != 0x80) return false;
            c = (c << 6) | (cb & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::string ToUtf8(std::u32string_view s)
{
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

std::string CodePoint(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Whether "hc" + name is a C++ identifier.
bool NamesAConstant(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

bool ValidName(std::u32string_view name)
{
    if (name.empty()) return false;
    for (char32_t c : name)
        if (kNotInNames.find(c) != std::u32string_view::npos || IsControl(c)) return false;
    return true;
}

}  // namespace

void THelpCompiler::Error(int line, const std::string& message)
{
    messages_.emplace_back(line, message);
}

bool THelpCompiler::Compile(std::string_view source, std::string_view fileName)
{
    fileName_ = std::string(fileName);
    messages_.clear();
    errors_.clear();
    sources_.clear();
    topics_.clear();
    inTopic_ = false;
    reportedStrayText_ = false;
    wrapOpen_ = false;

    if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
    int lineNo = 0;
    while (!source.empty()) {
        const size_t end = source.find('\n');
        std::string_view raw = source.substr(0, end);
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        ReadLine(raw, ++lineNo);
    }
    FinishTopic();
    if (sources_.empty() && messages_.empty()) Error(std::max(lineNo, 1), "the source holds no .topic");
    if (messages_.empty()) Build();

    // In the order of their lines (unknown targets are found last).
    std::stable_sort(messages_.begin(), messages_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, message] : messages_)
        errors_.push_back(fileName_ + ":" + std::to_string(line) + ": " + message);
    if (!errors_.empty()) topics_.clear();
    return errors_.empty();
}

void THelpCompiler::ReadLine(std::string_view raw, int lineNo)
{
    std::u32string line;
    if (!DecodeUtf8(raw, line)) {
        topicHasText_ = true;  // some text, though unreadable
        Error(lineNo, "the line is not valid UTF-8");
        return;
    }
    while (!line.empty() && IsBlank(line.back())) line.pop_back();
    if (!line.empty() && line[0] == U';') return;
    if (!line.empty() && line[0] == U'.') {
        ReadTopicLine(line, lineNo);
        return;
    }
    if (!inTopic_) {
        if (!line.empty() && !reportedStrayText_) {
            Error(lineNo, "text before the first .topic line");
            reportedStrayText_ = true;
        }
        return;
    }
    TSourceTopic& topic = sources_.back();
    if (line.empty()) {
        topic.Paragraphs.push_back({});
        wrapOpen_ = false;
        return;
    }
    topicHasText_ = true;
    const bool fixed = IsBlank(line[0]);
    TTextLine text;
    if (!ReadText(line, fixed, lineNo, text)) return;
    if (fixed) {
        topic.Paragraphs.push_back({{std::move(text)}, false});
        wrapOpen_ = false;
    } else if (wrapOpen_) {
        topic.Paragraphs.back().Lines.push_back(std::move(text));
    } else {
        topic.Paragraphs.push_back({{std::move(text)}, true});
        wrapOpen_ = true;
    }
}

void THelpCompiler::ReadTopicLine(const std::u32string& line, int lineNo)
{
    size_t i = 1;
    while (i < line.size() && ((line[i] >= U'a' && line[i] <= U'z') || (line[i] >= U'A' && line[i] <= U'Z'))) ++i;
    const std::u32string directive = line.substr(1, i - 1);
    if (directive.empty()) {
        topicHasText_ = true;  // meant as text
        Error(lineNo, "a text line cannot start with '.' (write \\. for a dot)");
        return;
    }
    if (directive != U"topic" || (i < line.size() && !IsBlank(line[i]))) {
        Error(lineNo, "unknown directive '." + ToUtf8(line.substr(1, line.find_first_of(U" \t") - 1)) +
                          "' (only .topic is known)");
        return;
    }
    FinishTopic();
    inTopic_ = true;
    wrapOpen_ = false;
    topicHasText_ = false;
    sources_.push_back({});
    TSourceTopic& topic = sources_.back();
    topic.Line = lineNo;

    // .topic NAME [= n, NAME = n ...]
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t nameStart = i;
    while (i < line.size() && !IsBlank(line[i]) && line[i] != U'=') ++i;
    const std::u32string name = line.substr(nameStart, i - nameStart);
    if (name.empty()) {
        Error(lineNo, "the .topic line needs a topic name");
        return;
    }
    if (!ValidName(name)) {
        Error(lineNo, "'" + ToUtf8(name) + "' is no valid topic name (no blanks or = , { } : ; \\)");
        return;
    }
    if (const int used = LineUsingName(ToUtf8(name)))
        Error(lineNo, "topic name '" + ToUtf8(name) + "' is already used at line " + std::to_string(used));
    else
        topic.Name = ToUtf8(name);

    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) return;
    if (line[i] != U'=') {
        Error(lineNo, "expected '=' and help contexts after the topic name");
        return;
    }
    ReadContexts(line, i + 1, lineNo);
}

int THelpCompiler::LineUsingName(const std::string& name) const
{
    for (const TSourceTopic& topic : sources_) {
        if (topic.Name == name) return topic.Line;
        if (std::find(topic.ContextNames.begin(), topic.ContextNames.end(), name) != topic.ContextNames.end())
            return topic.Line;
    }
    return 0;
}

void THelpCompiler::ReadContexts(const std::u32string& line, size_t i, int lineNo)
{
    TSourceTopic& topic = sources_.back();
    // A word up to a blank or one of the stops.
    auto word = [&](std::u32string_view stops) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i]) && stops.find(line[i]) == std::u32string_view::npos) ++i;
        return line.substr(start, i - start);
    };
    auto skipBlanks = [&] {
        while (i < line.size() && IsBlank(line[i])) ++i;
    };

    for (bool first = true;; first = false) {
        std::u32string token = word(U",=");  // a number, or a name before '='
        std::string name = first ? topic.Name : std::string();
        skipBlanks();
        if (i < line.size() && line[i] == U'=') {
            // NAME = n
            if (first) {
                Error(lineNo, "the first help context is named after the topic; only further ones take a name");
                return;
            }
            if (!ValidName(token)) {
                Error(lineNo, "'" + ToUtf8(token) + "' is no valid name for a help context");
                return;
            }
            name = ToUtf8(token);
            if (const int used = LineUsingName(name)) {
                Error(lineNo, "name '" + name + "' is already used at line " + std::to_string(used));
                return;
            }
            ++i;
            token = word(U",=");
        }
        long value = -1;
        if (!token.empty() && token.size() <= 6 &&
            std::all_of(token.begin(), token.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; }))
            value = std::stol(ToUtf8(token));
        if (value < 1 || value >= kHelpFirstAutoContext) {
            Error(lineNo, "help context '" + ToUtf8(token) + "' is no number from 1 to " +
                              std::to_string(kHelpFirstAutoContext - 1));
            return;
        }
        const auto context = static_cast<uint16_t>(value);
        bool taken = false;
        for (const TSourceTopic& other : sources_)
            if (std::find(other.Contexts.begin(), other.Contexts.end(), context) != other.Contexts.end()) {
                Error(lineNo, "help context " + std::to_string(context) + " is already given to topic '" +
                                  other.Name + "' at line " + std::to_string(other.Line));
                taken = true;
                break;
            }
        if (!taken && name.empty() && !first) {
            Error(lineNo, "help context " + std::to_string(context) + " needs a name of its own (write NAME = " +
                              std::to_string(context) + ")");
            return;
        }
        if (!taken) {
            topic.Contexts.push_back(context);
            topic.ContextNames.push_back(name);
        }
        skipBlanks();
        if (i == line.size()) return;
        if (line[i] != U',') {
            Error(lineNo, "expected ',' between help contexts");
            return;
        }
        ++i;
    }
}

bool THelpCompiler::EmitCp850(char32_t c, int lineNo, std::string& to)
{
    const int b = UnicodeToCp850(c);
    if (b < 0) {
        Error(lineNo, "character " + CodePoint(c) + " '" + ToUtf8(std::u32string(1, c)) + "' has no code page 850 form");
        return false;
    }
    to.push_back(static_cast<char>(b));
    return true;
}

bool THelpCompiler::ReadEscape(const std::u32string& line, size_t& i, int lineNo, char32_t& c)
{
    if (i + 1 == line.size()) {
        Error(lineNo, "a backslash at the end of a line (write \\\\ for a backslash)");
        return false;
    }
    c = line[++i];
    if (kEscapable.find(c) == std::u32string_view::npos) {
        Error(lineNo, "unknown escape '\\" + ToUtf8(std::u32string(1, c)) + "' (write \\\\ for a backslash)");
        return false;
    }
    return true;
}

bool THelpCompiler::AddCrossRef(const TOpenRef& ref, int lineNo, TTextLine& out, bool& ok)
{
    // The target follows the last ':' that was not escaped; without one, the text is the
    // target too.
    size_t colon = std::u32string::npos;
    for (size_t k = ref.Chars.size(); k-- > 0;)
        if (ref.Chars[k] == U':' && !ref.Plain[k]) {
            colon = k;
            break;
        }
    const std::u32string shown = ref.Chars.substr(0, colon);
    const std::u32string target = colon == std::u32string::npos ? ref.Chars : ref.Chars.substr(colon + 1);
    if (shown.empty()) {
        Error(lineNo, "a cross reference without text");
        return false;
    }
    if (!ValidName(target)) {
        if (target.empty())
            Error(lineNo, "a cross reference without a target after ':'");
        else if (colon == std::u32string::npos)
            Error(lineNo, "'" + ToUtf8(target) + "' is no valid topic name; write {text:NAME}");
        else
            Error(lineNo, "'" + ToUtf8(target) + "' is no valid topic name");
        return false;
    }
    THelpCrossRef cross;
    cross.Offset = static_cast<int>(out.Text.size());
    for (char32_t r : shown)
        if (!EmitCp850(r == U'\t' ? U' ' : r, lineNo, out.Text)) ok = false;
    cross.Length = static_cast<int>(out.Text.size()) - cross.Offset;
    out.Refs.push_back(cross);
    out.Targets.push_back(ToUtf8(target));
    return true;
}

bool THelpCompiler::ReadText(const std::u32string& line, bool fixed, int lineNo, TTextLine& out)
{
    out = {};
    out.Line = lineNo;
    bool ok = true;
    TOpenRef ref;
    for (size_t i = 0; i < line.size(); ++i) {
        char32_t c = line[i];
        bool escaped = false;
        if (c == U'\\') {
            if (!ReadEscape(line, i, lineNo, c)) return false;
            escaped = true;
        } else if (c == U'{') {
            if (ref.Open) {
                Error(lineNo, "'{' inside a cross reference");
                return false;
            }
            ref = TOpenRef{true, {}, {}, static_cast<int>(i)};
            continue;
        } else if (c == U'}') {
            if (!ref.Open) {
                Error(lineNo, "'}' without '{' (write \\} for a brace)");
                return false;
            }
            ref.Open = false;
            if (!AddCrossRef(ref, lineNo, out, ok)) return false;
            continue;
        }

        if (c == U'\t') {
            if (ref.Open || !fixed) {
                c = U' ';
            } else {
                const size_t spaces = 8 - out.Text.size() % 8;
                out.Text.append(spaces, ' ');
                continue;
            }
        } else if (IsControl(c)) {
            Error(lineNo, "control character " + CodePoint(c) + " in the text");
            return false;
        }
        if (ref.Open) {
            ref.Chars.push_back(c);
            ref.Plain.push_back(escaped);
        } else if (!EmitCp850(c, lineNo, out.Text)) {
            ok = false;
        }
    }
    if (ref.Open) {
        Error(lineNo, "unterminated '{' (column " + std::to_string(ref.Start + 1) + ")");
        return false;
    }
    return ok;
}

void THelpCompiler::FinishTopic()
{
    if (!inTopic_) return;
    inTopic_ = false;
    wrapOpen_ = false;
    TSourceTopic& topic = sources_.back();
    auto& ps = topic.Paragraphs;
    while (!ps.empty() && ps.back().Lines.empty()) ps.pop_back();
    auto first = std::find_if(ps.begin(), ps.end(), [](const TSourceParagraph& p) { return !p.Lines.empty(); });
    ps.erase(ps.begin(), first);
    if (ps.empty() && !topicHasText_) Error(topic.Line, "topic '" + topic.Name + "' has no text");
    if (ps.size() > kHelpMaxParagraphs)
        Error(topic.Line, "topic '" + topic.Name + "' has more than " + std::to_string(kHelpMaxParagraphs) +
                              " paragraphs");
}

void THelpCompiler::Build()
{
    if (sources_.size() > kHelpMaxTopics) {
        Error(sources_[kHelpMaxTopics].Line, "more than " + std::to_string(kHelpMaxTopics) + " topics");
        return;
    }
    uint16_t nextAuto = kHelpFirstAutoContext;
    size_t contextCount = 0;
    std::map<std::string, uint16_t> targets;
    for (TSourceTopic& s : sources_) {
        if (s.Contexts.empty()) {
            s.Contexts.push_back(nextAuto++);
            s.ContextNames.push_back(s.Name);
        }
        contextCount += s.Contexts.size();
        targets[s.Name] = s.Contexts.front();
    }
    if (contextCount > kHelpMaxContexts) {
        Error(sources_.back().Line, "more than " + std::to_string(kHelpMaxContexts) + " help contexts");
        return;
    }

    for (const TSourceTopic& s : sources_) {
        THelpSourceTopic out;
        out.Name = s.Name;
        out.Line = s.Line;
        out.Contexts = s.Contexts;
        out.ContextNames = s.ContextNames;
        int refCount = 0;
        for (const TSourceParagraph& p : s.Paragraphs) {
            std::string text;
            std::vector<THelpCrossRef> refs;
            std::vector<std::pair<std::string, int>> refTargets;
            for (const TTextLine& l : p.Lines) {
                if (!text.empty()) text.push_back(' ');
                const int base = static_cast<int>(text.size());
                text += l.Text;
                for (size_t r = 0; r < l.Refs.size(); ++r) {
                    THelpCrossRef ref = l.Refs[r];
                    ref.Offset += base;
                    auto it = targets.find(l.Targets[r]);
                    if (it == targets.end()) {
                        Error(l.Line, "cross reference to an unknown topic '" + l.Targets[r] + "'");
                        continue;
                    }
                    ref.Ref = it->second;
                    refs.push_back(ref);
                }
            }
            if (text.size() > static_cast<size_t>(kHelpMaxParagraphLength)) {
                Error(p.Lines.front().Line, "paragraph longer than " + std::to_string(kHelpMaxParagraphLength) + " bytes");
                continue;
            }
            out.Topic.AddParagraph(text, p.Wrap);
            const int paragraph = static_cast<int>(out.Topic.Paragraphs().size()) - 1;
            for (THelpCrossRef& ref : refs) {
                ref.Paragraph = paragraph;
                out.Topic.AddCrossRef(ref);
                ++refCount;
            }
        }
        if (refCount > kHelpMaxCrossRefs)
            Error(s.Line, "topic '" + s.Name + "' has more than " + std::to_string(kHelpMaxCrossRefs) +
                              " cross references");
        topics_.push_back(std::move(out));
    }
}

bool THelpCompiler::Write(TStream& out)
{
    std::vector<THelpFileEntry> entries;
    entries.reserve(topics_.size());
    for (const THelpSourceTopic& t : topics_) entries.push_back({t.Contexts, t.Topic});
    std::string error;
    if (!WriteHelpFile(out, entries, error)) {
        errors_.push_back(fileName_ + ": " + error);
        return false;
    }
    return true;
}

bool THelpCompiler::WriteContextHeader(std::string& out)
{
    out.clear();
    if (topics_.empty()) return false;  // nothing compiled
    const std::string source = fileName_.substr(fileName_.find_last_of('/') + 1);
    out = "// The help contexts of " + source + ", named after their topics. Written by klxhelpc; do not edit.\n"
          "#pragma once\n"
          "#include <cstdint>\n\n";
    bool ok = true;
    for (const THelpSourceTopic& t : topics_) {
        for (size_t k = 0; k < t.Contexts.size(); ++k) {
            if (t.Contexts[k] >= kHelpFirstAutoContext) continue;  // numbered anew on every change
            const std::string& name = t.ContextNames[k];
            if (!NamesAConstant(name)) {
                errors_.push_back(fileName_ + ":" + std::to_string(t.Line) + ": '" + name +
                                  "' cannot name a constant (letters A-Z and a-z, digits and _ only)");
                ok = false;
                continue;
            }
            out += "constexpr uint16_t hc" + name + " = " + std::to_string(t.Contexts[k]) + ";\n";
        }
    }
    if (!ok) out.clear();
    return ok;
}
