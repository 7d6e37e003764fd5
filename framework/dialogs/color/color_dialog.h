#pragma once
// TColorDialog: the standard dialog in which the user changes the entries of a palette.
// Left the list of groups, beside it the items of the focused group (each names a
// palette entry); right the foreground and background selectors and a sample in the
// focused entry's attribute; OK and Cancel below. On a monochrome display (the
// application's monochrome palette) the two selectors give way to one choice of the four
// monochrome attributes.
//
// Layout as the classic dialog (61 x 18, centred): groups (3,3)-(18,14) with their scroll
// bar and label, items (21,3)-(41,14) with theirs, foreground (45,3)-(57,7), background
// (45,9)-(57,11), sample (44,12)-(58,14), monochrome choice (44,3)-(59,7), buttons
// (36,15)-(46,17) and (48,15)-(58,17). Lists whose names are longer, and a longer
// monochrome text, widen their column and the dialog, so that every name shows whole.
//
// The dialog edits its own copy of the palette (Pal). Data record: a TPalette object;
// SetData copies it in and focuses the group and item last used, GetData copies Pal out.
// Palette: the dialog's (application entries 32..63).
#include <memory>
#include <string>

#include "framework/dialogs/color/color_group.h"
#include "framework/dialogs/dialog.h"

class TColorDisplay;
class TColorGroupList;
class TColorSelector;
class TLabel;
class TMonoSelector;

class TColorDialog : public TDialog {
public:
    // palette: the palette to edit ("" for none yet; SetData gives it). The dialog owns
    // the groups.
    TColorDialog(const TPalette& palette, std::unique_ptr<TColorGroup> groups);

    // The dialog's texts (code page 850; the program may set them before construction).
    static std::string TitleText;       // "Farben"
    static std::string GroupText;       // "~G~ruppe"
    static std::string ItemText;        // "~B~ereich"
    static std::string ForegroundText;  // "~V~ordergrd."
    static std::string BackgroundText;  // "~H~intergrd."
    static std::string SampleText;      // "Text "
    static std::string ColorText;       // "~F~arbe"
    static std::string OkText;          // "O~K~"
    static std::string CancelText;      // "Abbruch"

    int GroupIndex = 0;  // the group focused
    TPalette Pal;
    // Subviews, owned by the dialog.
    TColorDisplay* Display = nullptr;
    TColorGroupList* Groups = nullptr;
    TLabel* ForLabel = nullptr;
    TColorSelector* ForSel = nullptr;
    TLabel* BakLabel = nullptr;
    TColorSelector* BakSel = nullptr;
    TLabel* MonoLabel = nullptr;
    TMonoSelector* MonoSel = nullptr;

    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    void HandleEvent(TEvent& event) override;

protected:
    // Called each time the user has changed the foreground or background of the entry
    // shown; Pal holds the new value. Does nothing here: a program that shows the change
    // at once overrides it.
    virtual void PaletteChanged();

private:
    // Hides and disables the colour selectors and shows the monochrome choice.
    void UseMonoSelector();
};
