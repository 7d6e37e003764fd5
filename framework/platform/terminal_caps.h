#pragma once
// What a terminal can do, read from its terminfo entry: the strings the screen writer builds
// its output from, and the few flags and numbers that change how it may use them.
#include <string>

struct TTerminalCaps {
    // Cursor movement (parameterised strings as terminfo has them).
    std::string Cup, Hpa, Vpa, Cuf, Cub, Cuu, Cud;
    std::string Cuf1, Cub1, Cuu1, Cud1, Cr, Home, Sc, Rc;
    // Erasing, inserting and deleting, scrolling, repeating.
    std::string Clear, El, Ich, Ich1, Dch, Dch1, Csr, Ind, Indn, Ri, Rin, Rep;
    // Attributes and colours.
    std::string Sgr0, Setaf, Setab, Bold, Rev, Smul;
    // The cursor, the alternate screen, the cursor shape (Ss), the mouse key (kmous).
    std::string Civis, Cnorm, Smcup, Rmcup, Ss, Kmous;
    // The keypad's application mode on and off (its keys then send their own sequences).
    std::string Smkx, Rmkx;
    // Bracketed paste on and off (BE, BD), and the clipboard sequence (Ms, OSC 52).
    std::string Be, Bd, Ms;
    bool Bce = false;   // erasing fills with the current background
    bool Am = false;    // writing the last column wraps
    bool Xenl = false;  // ... only when the next character comes
    int Colors = 0;     // 16, 8, or 0 when only bold and reverse are to be had
    int Lines = 0;      // the entry's (or LINES/COLUMNS') size; 0 when it has none
    int Columns = 0;
};

// cap without its padding ("$<5>", "$<2*/>"): delays a terminal of old needed after a
// sequence. Terminals today need none, and sent as it stands the padding shows as text.
// Every string LoadTerminalCaps reads is without it, and so is what TerminalParam makes of
// one (not stripped afterwards: a parameter sent as a character, wy50's cup, may be "$<").
std::string WithoutPadding(const std::string& cap);

// Reads the entry of the terminal type term. Answers false with a reason in error when
// there is none. The entry stays loaded until the next load or UnloadTerminalCaps.
bool LoadTerminalCaps(const char* term, TTerminalCaps& caps, std::string& error);
void UnloadTerminalCaps();

// A parameterised capability with its parameters filled in ("" when cap is empty).
std::string TerminalParam(const std::string& cap, int p1, int p2 = 0);
// The same for a capability of two string parameters (Ms).
std::string TerminalStringParam(const std::string& cap, const std::string& p1, const std::string& p2);
