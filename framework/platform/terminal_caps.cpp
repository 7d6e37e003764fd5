/*
 * Reads a terminal's terminfo entry through the curses library into a TTerminalCaps, and fills in
 * parameterised capabilities. LoadTerminalCaps first deletes any entry loaded before. It then lets
 * setupterm make the new entry current and reads each string through Str, which strips padding
 * with WithoutPadding. Flags are read through Flag and numbers through Num. The entry stays
 * current from a successful load until UnloadTerminalCaps deletes it or the next load replaces it.
 */
#include "framework/platform/terminal_caps.h"

#include <unistd.h>

#include <cstring>

// terminfo last: term.h defines a macro for every capability name (lines, columns ...).
#include <term.h>

// Copies cap byte by byte but skips each well-formed "$<...>" group, which is one or more of
// digits, ".", "*" and "/" closed by ">". For "ab$<5>c", the "$" is at index 2 and end stops on
// ">" at 5, so i jumps there and the loop's increment resumes at "c", giving "abc". A "$<>" or a
// "$<" followed by anything else is kept as text.
std::string WithoutPadding(const std::string& cap)
{
    std::string out;
    out.reserve(cap.size());
    for (size_t i = 0; i < cap.size(); ++i) {
        if (cap.compare(i, 2, "$<") == 0) {
            size_t end = i + 2;
            while (end < cap.size() && std::strchr("0123456789.*/", cap[end]) != nullptr) ++end;
            if (end < cap.size() && cap[end] == '>' && end > i + 2) {
                i = end;
                continue;
            }
        }
        out += cap[i];
    }
    return out;
}

namespace {

std::string Str(const char* name)
{
    const char* s = tigetstr(name);
    // tigetstr answers (char*)-1 for a name that is not a string capability and null when the
    // entry lacks it. Both give "", so callers test empty().
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return WithoutPadding(s);
}

// tigetflag answers -1 for a name that is not a boolean and 0 when it is absent, so only a
// positive answer counts as set.
bool Flag(const char* name) { return tigetflag(name) > 0; }

int Num(const char* name)
{
    const int n = tigetnum(name);
    // tigetnum's negative answers for absent or non-numeric names both become 0.
    return n > 0 ? n : 0;
}

}  // namespace

bool LoadTerminalCaps(const char* term, TTerminalCaps& caps, std::string& error)
{
    // Deletes the entry of any earlier load before setupterm makes a new one current.
    UnloadTerminalCaps();
    int status = 0;
    // No file descriptor: the size comes from the backend, not from setupterm's ioctl.
    if (setupterm(term, -1, &status) != 0) {
        // 1: found, but a printing terminal; 0: not found; -1: no terminfo database.
        error = status == 1 ? std::string("Das Terminal \"") + term + "\" (TERM) kann den Cursor nicht setzen."
                            : std::string("Der Terminaltyp \"") + term + "\" (TERM) ist unbekannt.";
        return false;
    }
    // Resetting caps means that anything this entry lacks reads as empty, false or 0, rather than
    // keeping the values of the caps passed in.
    caps = TTerminalCaps{};
    caps.Cup = Str("cup");
    caps.Hpa = Str("hpa");
    caps.Vpa = Str("vpa");
    caps.Cuf = Str("cuf");
    caps.Cub = Str("cub");
    caps.Cuu = Str("cuu");
    caps.Cud = Str("cud");
    caps.Cuf1 = Str("cuf1");
    caps.Cub1 = Str("cub1");
    caps.Cuu1 = Str("cuu1");
    caps.Cud1 = Str("cud1");
    caps.Cr = Str("cr");
    caps.Home = Str("home");
    caps.Sc = Str("sc");
    caps.Rc = Str("rc");
    caps.Clear = Str("clear");
    caps.El = Str("el");
    caps.Ich = Str("ich");
    caps.Ich1 = Str("ich1");
    caps.Dch = Str("dch");
    caps.Dch1 = Str("dch1");
    caps.Csr = Str("csr");
    caps.Ind = Str("ind");
    caps.Indn = Str("indn");
    caps.Ri = Str("ri");
    caps.Rin = Str("rin");
    caps.Rep = Str("rep");
    caps.Sgr0 = Str("sgr0");
    caps.Setaf = Str("setaf");
    caps.Setab = Str("setab");
    caps.Bold = Str("bold");
    caps.Rev = Str("rev");
    caps.Smul = Str("smul");
    caps.Civis = Str("civis");
    caps.Cnorm = Str("cnorm");
    caps.Smcup = Str("smcup");
    caps.Rmcup = Str("rmcup");
    // Str looks up these mixed-case names (Ss, BE, BD, Ms) like any other, and gives "" when the
    // entry has none.
    caps.Ss = Str("Ss");
    caps.Kmous = Str("kmous");
    caps.Smkx = Str("smkx");
    caps.Rmkx = Str("rmkx");
    caps.Be = Str("BE");
    caps.Bd = Str("BD");
    caps.Ms = Str("Ms");
    caps.Bce = Flag("bce");
    caps.Am = Flag("am");
    caps.Xenl = Flag("xenl");
    const int colors = Num("colors");
    // Colors stays 0 unless both setaf and setab exist, whatever number the entry gives. Otherwise
    // the count is rounded down to 16 or 8, so 256 gives 16 and 4 gives 0.
    if (!caps.Setaf.empty() && !caps.Setab.empty()) caps.Colors = colors >= 16 ? 16 : colors >= 8 ? 8 : 0;
    caps.Lines = Num("lines");
    caps.Columns = Num("cols");
    return true;
}

void UnloadTerminalCaps()
{
    // cur_term is cleared explicitly so that a second call deletes nothing.
    if (cur_term != nullptr) del_curterm(cur_term);
    cur_term = nullptr;
}

std::string TerminalParam(const std::string& cap, int p1, int p2)
{
    // An empty cap is a capability the entry lacks, so tiparm is not called.
    if (cap.empty()) return {};
    // p1 and p2 fill %p1 and %p2. p2 defaults to 0 for one-parameter strings such as hpa. The
    // library's result is copied into the returned string at once.
    const char* s = tiparm(cap.c_str(), p1, p2);
    return s != nullptr ? s : "";
}

std::string TerminalStringParam(const std::string& cap, const std::string& p1, const std::string& p2)
{
    if (cap.empty()) return {};
    // Each parameter is passed as a char pointer here, for capabilities whose %p1 and %p2 are
    // strings. The pointers need to live only through this call, since the result is copied.
    const char* s = tiparm(cap.c_str(), p1.c_str(), p2.c_str());
    return s != nullptr ? s : "";
}
