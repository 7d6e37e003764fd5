#pragma once
// The data records the editor exchanges with its dialogs through EditorDialogHook. Each
// field is the data of one control, in the order the dialog inserts its controls: an
// input line's record is its text, NUL-terminated, in MaxLen + 1 bytes; check boxes give
// a 16-bit value. The records are packed, as the dialogs read and write them byte-wise.
#include <cstdint>

#pragma pack(push, 1)

// "Suchen": the find text and the options word (all of EditorFlags; the dialog changes
// only bits 0 and 1).
struct TFindDialogRec {
    char Find[81];
    uint16_t Options;
};

// "Ersetzen": find text, replacement and the options word (the dialog changes bits 0-3).
struct TReplaceDialogRec {
    char Find[81];
    char Replace[81];
    uint16_t Options;
};

// "Dateiformat": the character set (0 UTF-8, 1 UTF-8 with byte order mark, 2 CP850) and
// the line end (0 LF, 1 CR LF, 2 CR) the text is saved in.
struct TFileFormRec {
    uint16_t Charset;
    uint16_t LineEnd;
};

// "Gehe zu": line and column as decimal text.
struct TGotoLineRec {
    char Line[11];
    char Column[11];
};

// "Ascii-Code eingeben": the code as text ("65" or "$41").
struct TCharCodeRec {
    char Code[6];
};

// "Rechter Rand": the margin as decimal text.
struct TRightMarginRec {
    char Margin[4];
};

#pragma pack(pop)
