#pragma once
// TDirListBox: the directory tree of the change-directory dialog. It shows the path of
// one directory from the root down, then that directory's subdirectories (sorted by
// name, those beginning with "." left out), drawn with line characters:
//
//   Laufwerke
//   └─┬/
//     └─┬home
//       └─┬anna
//         └┬─briefe      (first subdirectory)
//          ├─bilder
//          └─texte       (last one)
//
// The first entry, DrivesText, stands for the list of drives; this system has the one
// root "/", which that list shows. The shown directory is marked as selected and gets the
// focus. A double click puts the command cmChangeDir. While the tree has the focus, the
// dialog's change-directory button is the default one, so Enter changes into the focused
// entry. The list box owns its entries and destroys them.
//
// Palette: the list viewer's (owner entries 26, 26, 27, 28, 29).
#include <string>

#include "framework/core/collection.h"
#include "framework/dialogs/list_box.h"

// One line of the tree: what is shown, and the directory it stands for (a full path
// without trailing "/", "/" for the root, or DrivesText for the drives entry).
struct TDirEntry {
    std::string DisplayText;
    std::string Directory;
};

class TDirListBox : public TListBox {
public:
    TDirListBox(const TRect& bounds, TScrollBar* scrollBar);
    ~TDirListBox() override;

    std::string Dir;  // the directory shown, as given to NewDirectory
    int Cur = 0;      // its entry

    static std::string DrivesText;      // "Laufwerke"
    static std::string UnreadableText;  // a directory whose subdirectories cannot be read

    // The entry at item, or nullptr.
    const TDirEntry* Entry(int item) const;

    std::string GetText(int item, int maxLen) override;
    void HandleEvent(TEvent& event) override;
    bool IsSelected(int item) override;
    // Shows the tree for dir: DrivesText shows the drives, anything else is expanded to a
    // full path. The shown directory's entry is focused. A directory that cannot be read
    // shows its path without subdirectories, after UnreadableText.
    virtual void NewDirectory(const std::string& dir);
    void SetState(uint16_t state, bool enable) override;
};
