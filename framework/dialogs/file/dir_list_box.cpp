/*
 * Builds and draws the change-directory tree. NewDirectory replaces the list with a fresh
 * collection of TDirEntry lines: one line per step of the expanded path, then one per visible
 * subdirectory. It also records the shown directory's index in Cur. Entry and GetText read that
 * collection back for drawing and for the owning dialog, and IsSelected marks only Cur. The event
 * and state overrides turn a double click into cmChangeDir, and they make the dialog's change
 * button the default while the tree has the focus.
 */
#include "framework/dialogs/file/dir_list_box.h"

#include <algorithm>
#include <vector>

#include "framework/core/cp850.h"
#include "framework/dialogs/button.h"
#include "framework/dialogs/file/chdir_dialog.h"
#include "framework/dialogs/message_box.h"
#include "framework/system/directory.h"

std::string TDirListBox::DrivesText = "Laufwerke";
std::string TDirListBox::UnreadableText = "Verzeichnis kann nicht gelesen werden!";

namespace {
// The tree's line characters: a step of the path, the first, a middle and the last
// subdirectory.
const std::string kPathDir = "\xC0\xC4\xC2";
const std::string kFirstDir = "\xC0\xC2\xC4";
const std::string kMiddleDir = " \xC3\xC4";
const std::string kLastDir = " \xC0\xC4";
constexpr char kCorner = '\xC0';
constexpr char kTee = '\xC3';
constexpr char kLine = '\xC4';
constexpr int kIndentSize = 2;

// Orders names by their UpCaseUmlaut forms, and by the raw bytes only when those forms are equal.
// Names that differ just in case still get a strict, repeatable order: "Bilder" and "bilder" fold
// alike, and then "B" sorts first.
bool FoldedLess(const std::string& a, const std::string& b)
{
    const std::string fa = UpCaseUmlaut(a);
    const std::string fb = UpCaseUmlaut(b);
    return fa != fb ? fa < fb : a < b;
}

using TDirCollection = TCollection<TDirEntry>;
}  // namespace

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* scrollBar) : TListBox(bounds, 1, scrollBar) {}

// The list box owns the collection that NewDirectory made. The member is cleared after the delete
// so that it no longer points at freed memory.
TDirListBox::~TDirListBox()
{
    delete List;
    List = nullptr;
}

const TDirEntry* TDirListBox::Entry(int item) const
{
    // A null List, or one of another type, yields nullptr here, so GetText shows an empty line.
    const auto* entries = dynamic_cast<const TDirCollection*>(List);
    return entries != nullptr ? entries->At(item) : nullptr;
}

std::string TDirListBox::GetText(int item, int maxLen)
{
    const TDirEntry* entry = Entry(item);
    if (entry == nullptr) return {};
    // A negative maxLen means no limit; otherwise the text is cut, so "Laufwerke" with maxLen 4
    // gives "Lauf".
    if (maxLen >= 0 && static_cast<int>(entry->DisplayText.size()) > maxLen)
        return entry->DisplayText.substr(0, static_cast<size_t>(maxLen));
    return entry->DisplayText;
}

// Only the shown directory's entry counts as selected, whatever entry the cursor is on.
bool TDirListBox::IsSelected(int item) { return item == Cur; }

void TDirListBox::HandleEvent(TEvent& event)
{
    // A double click asks the owner to change directory instead of reaching the list box. Clearing
    // the event keeps the base class from handling it as well.
    if (event.What == evMouseDown && event.Double) {
        PutEvent(TEvent::Message(evCommand, cmChangeDir));
        ClearEvent(event);
    } else {
        TListBox::HandleEvent(event);
    }
}

void TDirListBox::SetState(uint16_t state, bool enable)
{
    TListBox::SetState(state, enable);
    // Only a change of the focused flag matters. Gaining the focus makes the change-directory
    // button the default, and losing it gives that role back. Outside a TChDirDialog nothing
    // happens.
    if ((state & sfFocused) != 0) {
        if (auto* dialog = dynamic_cast<TChDirDialog*>(Owner); dialog != nullptr && dialog->ChDirButton != nullptr)
            dialog->ChDirButton->MakeDefault(enable);
    }
}

void TDirListBox::NewDirectory(const std::string& dir)
{
    Dir = dir;
    // Each call builds a new collection, and NewList at the end puts it in place of the old one.
    auto* entries = new TDirCollection(5, 5);
    entries->Insert(new TDirEntry{DrivesText, DrivesText});
    bool unreadable = false;
    // The drives view lists only the root, and Cur = 1 focuses it, the entry right after
    // DrivesText.
    if (dir == DrivesText) {
        entries->Insert(new TDirEntry{kLastDir + "/", "/"});
        Cur = 1;
    } else {
        std::string path = FExpand(dir);
        // The root keeps its single "/". Any other trailing slash goes, so "/home/x/" splits into
        // the steps "home" and "x".
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        entries->Insert(new TDirEntry{kPathDir + "/", "/"});
        std::string indent(kIndentSize, ' ');
        std::string sofar;
        size_t start = 1;
        // Each step adds one path component with two more columns of indent. For "/home/x", "home"
        // gets indent 2 and Directory "/home", and "x" gets indent 4 and Directory "/home/x".
        while (start < path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            const std::string name = path.substr(start, slash - start);
            sofar += '/' + name;
            entries->Insert(new TDirEntry{indent + kPathDir + NameForDisplay(name), sofar});
            indent.append(kIndentSize, ' ');
            start = slash + 1;
        }
        Cur = entries->Count() - 1;

        std::vector<TSearchRec> found;
        // A failed listing only marks the directory unreadable. The path entries are still built,
        // and the message waits until the tree is drawn.
        unreadable = ListDirectory(path, "*", faDirectory, found) != 0;
        std::vector<std::string> names;
        for (const TSearchRec& rec : found)
            if ((rec.Attr & faDirectory) != 0 && rec.Name.front() != '.') names.push_back(rec.Name);
        std::sort(names.begin(), names.end(), FoldedLess);
        // For the root the base is empty, so a subdirectory "etc" becomes "/etc" rather than
        // "//etc".
        const std::string base = path == "/" ? std::string() : path;
        for (size_t i = 0; i < names.size(); ++i)
            entries->Insert(new TDirEntry{indent + (i == 0 ? kFirstDir : kMiddleDir) + NameForDisplay(names[i]),
                                          base + '/' + names[i]});

        // The last entry closes the tree: its corner loses the branch down, or its tee
        // becomes a corner. Only the line characters before the name are looked at.
        TDirEntry* last = entries->At(entries->Count() - 1);
        std::string& text = last->DisplayText;
        const size_t shownName = NameForDisplay(last->Directory.substr(last->Directory.rfind('/') + 1)).size();
        // The shown name's length is taken from Directory. If it were longer than the text, the
        // unsigned subtraction would wrap around, and min then keeps the whole text as the prefix.
        const size_t prefix = std::min(text.size(), text.size() - shownName);
        const size_t corner = text.find(kCorner);
        // Worked case: "/home/x" without subdirectories ends on the step "x" at indent 4. Its
        // corner sits at 4 and its name at 7, so cells 5 and 6 become kLine. A middle subdirectory
        // has no corner before its name and takes the tee branch instead.
        if (corner != std::string::npos && corner + 2 < prefix) {
            text[corner + 1] = kLine;
            text[corner + 2] = kLine;
        } else if (const size_t tee = text.find(kTee); tee != std::string::npos && tee < prefix) {
            text[tee] = kCorner;
        }
    }
    NewList(entries);
    FocusItem(Cur);
    DrawView();
    // The message box comes after DrawView, so the tree with its path is already on screen behind
    // it.
    if (unreadable) MessageBox(UnreadableText, mfError | mfOKButton);
}
