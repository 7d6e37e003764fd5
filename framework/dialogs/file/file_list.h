#pragma once
// The list of the file dialog: the files of a directory that match the dialog's wildcard,
// then the subdirectories, then ".." (the parent, absent in the root), in two columns.
// Directories show with a trailing "/". Moving the focus tells the owner which entry is
// focused (broadcast cmFileFocused with the TSearchRec); choosing an entry (double click,
// Space) broadcasts cmFileDoubleClicked. Typing searches by name: the text is taken in
// upper case, and with Shift held (or starting with ".") among the directories. Receiving
// the focus reports the focused entry as well.
//
// The list owns its TFileCollection and destroys it (the classic file list does so too).
// Its data record is empty: the file dialog transfers the name line's text instead.
//
// Palette: the list viewer's (owner entries 26, 26, 27, 28, 29).
#include <string>
#include <string_view>

#include "framework/core/collection.h"
#include "framework/dialogs/sorted_list_box.h"
#include "framework/system/directory.h"

// The order of names in the file list, and wherever files are listed or opened by a mask:
// regardless of case (ASCII letters and the umlauts), their bytes deciding only between
// names that differ in case alone (names on this system come in both cases, and the
// list's search looks for upper-cased text). Negative, 0 or positive as a before b.
int CompareFileNames(std::string_view a, std::string_view b);
// The same for two system names (framework/system/directory.h), compared as they are shown.
int CompareShownFileNames(std::string_view a, std::string_view b);

// Directory entries sorted for the file list: files before directories, ".." last, and
// within each group by name as shown (CompareShownFileNames).
class TFileCollection : public TSortedCollection<TSearchRec, const TSearchRec*> {
public:
    using TSortedCollection::TSortedCollection;

    const TSearchRec* KeyOf(const TSearchRec* item) const override { return item; }
    int Compare(const TSearchRec* const& key1, const TSearchRec* const& key2) const override;
};

class TFileList : public TSortedListBox {
public:
    // scrollBar is the bar that follows the focus (in the file dialog a horizontal one
    // below the two columns); non-owning.
    TFileList(const TRect& bounds, TScrollBar* scrollBar);
    ~TFileList() override;

    // The messages the list shows while reading (code page 850; the program may set them).
    static std::string TooManyFilesText;  // memory ran out; the list keeps what was read
    static std::string UnreadableText;    // the directory could not be read

    // The shown list, or nullptr.
    TFileCollection* Files() const;
    // The entry at item, or nullptr.
    const TSearchRec* Entry(int item) const;

    size_t DataSize() override;
    void GetData(void* rec) override;
    void SetData(const void* rec) override;
    void FocusItem(int item) override;
    std::string GetText(int item, int maxLen) override;
    std::string GetKey(const std::string& s) override;
    void SelectItem(int item) override;
    // Receiving the focus tells the owner the focused entry too, so that the name line
    // shows what Enter will act on.
    void SetState(uint16_t state, bool enable) override;
    // Reads the directory part of wildCard (taken against the current directory when
    // relative): the matching files, every subdirectory whose name does not begin with
    // ".", and ".." below the root. Shows the result with the focus on its first entry
    // and tells the owner (cmFileFocused, with an empty record for an empty list). A
    // directory that cannot be read shows UnreadableText; memory running out shows
    // TooManyFilesText.
    virtual void ReadDirectory(const std::string& wildCard);
    void ReadDirectory(const std::string& dir, const std::string& wildCard);

protected:
    bool SearchList(const std::string& key, int& index) override;
};
