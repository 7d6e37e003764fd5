#pragma once
// Key codes as the classic PC keyboard reports them: low byte the character code, high
// byte the BIOS scan code. Keys without a character have a zero low byte.
#include <cstdint>

// Shift-state bits of TEvent::ShiftState.
constexpr uint16_t kbRightShift = 0x0001;
constexpr uint16_t kbLeftShift = 0x0002;
constexpr uint16_t kbCtrlShift = 0x0004;
constexpr uint16_t kbAltShift = 0x0008;
constexpr uint16_t kbScrollState = 0x0010;
constexpr uint16_t kbNumState = 0x0020;
constexpr uint16_t kbCapsState = 0x0040;
constexpr uint16_t kbInsState = 0x0080;
constexpr uint16_t kbShift = kbLeftShift | kbRightShift;

constexpr uint16_t kbNoKey = 0x0000;

// Control keys.
constexpr uint16_t kbCtrlA = 0x1E01, kbCtrlB = 0x3002, kbCtrlC = 0x2E03, kbCtrlD = 0x2004,
                   kbCtrlE = 0x1205, kbCtrlF = 0x2106, kbCtrlG = 0x2207, kbCtrlH = 0x2308,
                   kbCtrlI = 0x1709, kbCtrlJ = 0x240A, kbCtrlK = 0x250B, kbCtrlL = 0x260C,
                   kbCtrlM = 0x320D, kbCtrlN = 0x310E, kbCtrlO = 0x180F, kbCtrlP = 0x1910,
                   kbCtrlQ = 0x1011, kbCtrlR = 0x1312, kbCtrlS = 0x1F13, kbCtrlT = 0x1414,
                   kbCtrlU = 0x1615, kbCtrlV = 0x2F16, kbCtrlW = 0x1117, kbCtrlX = 0x2D18,
                   kbCtrlY = 0x1519, kbCtrlZ = 0x2C1A;

// Alt keys.
constexpr uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000,
                   kbAltE = 0x1200, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                   kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600,
                   kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900,
                   kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400,
                   kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00,
                   kbAltY = 0x1500, kbAltZ = 0x2C00;
constexpr uint16_t kbAlt1 = 0x7800, kbAlt2 = 0x7900, kbAlt3 = 0x7A00, kbAlt4 = 0x7B00,
                   kbAlt5 = 0x7C00, kbAlt6 = 0x7D00, kbAlt7 = 0x7E00, kbAlt8 = 0x7F00,
                   kbAlt9 = 0x8000, kbAlt0 = 0x8100, kbAltMinus = 0x8200, kbAltEqual = 0x8300;
constexpr uint16_t kbAltSpace = 0x0200;
constexpr uint16_t kbAltBack = 0x0800;
constexpr uint16_t kbAltEsc = 0x0100;
constexpr uint16_t kbAltEnter = 0x1C00;

// Special keys.
constexpr uint16_t kbEsc = 0x011B, kbBack = 0x0E08, kbCtrlBack = 0x0E7F, kbTab = 0x0F09,
                   kbShiftTab = 0x0F00, kbCtrlTab = 0x9400, kbEnter = 0x1C0D, kbCtrlEnter = 0x1C0A,
                   kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbGrayMinus = 0x4A2D,
                   kbLeft = 0x4B00, kbCenter = 0x4C00, kbRight = 0x4D00, kbGrayPlus = 0x4E2B,
                   kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300,
                   kbCtrlPrtSc = 0x7200, kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400,
                   kbCtrlEnd = 0x7500, kbCtrlPgDn = 0x7600, kbCtrlHome = 0x7700,
                   kbCtrlPgUp = 0x8400, kbCtrlUp = 0x8D00, kbCtrlDown = 0x9100,
                   kbShiftIns = 0x0500, kbShiftDel = 0x0700, kbCtrlIns = 0x0400, kbCtrlDel = 0x0600;

// Function keys.
constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
                   kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400,
                   kbF11 = 0x8500, kbF12 = 0x8600;
constexpr uint16_t kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600, kbShiftF4 = 0x5700,
                   kbShiftF5 = 0x5800, kbShiftF6 = 0x5900, kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00,
                   kbShiftF9 = 0x5C00, kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700, kbShiftF12 = 0x8800;
constexpr uint16_t kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100,
                   kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500,
                   kbCtrlF9 = 0x6600, kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
constexpr uint16_t kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00,
                   kbAltF5 = 0x6C00, kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00,
                   kbAltF9 = 0x7000, kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;

// Keys of the enhanced keyboard that the classic list lacks: Alt with the cursor block,
// Ctrl with the keypad's centre, Alt-Tab, and Ctrl-Space (the BIOS code of Ctrl-@, which
// sends byte 0).
constexpr uint16_t kbAltUp = 0x9800, kbAltDown = 0xA000, kbAltRight = 0x9D00, kbAltLeft = 0x9B00,
                   kbAltHome = 0x9700, kbAltEnd = 0x9F00, kbAltPgUp = 0x9900, kbAltPgDn = 0xA100,
                   kbAltIns = 0xA200, kbAltDel = 0xA300, kbCtrlCenter = 0x8F00, kbAltTab = 0xA500,
                   kbCtrlSpace = 0x0300;

// The character an Alt key stands for ('A' for kbAltA, '1' for kbAlt1, 0xF0 for
// kbAltSpace, the system menu's mark), or 0 when it is no Alt key.
char GetAltChar(uint16_t keyCode);
// The Alt key code for a character (inverse of GetAltChar), or 0.
uint16_t GetAltCode(char c);
// The character of a Ctrl key (0x01..0x1A give 'A'..'Z'), or 0.
char GetCtrlChar(uint16_t keyCode);
// Maps the WordStar control keys to the cursor keys they stand for (Ctrl-S to Left ...),
// as the classic input line and lists understand them; other keys are returned unchanged.
uint16_t CtrlToArrow(uint16_t keyCode);
