/*
 * Implements the file dialog's list. ReadDirectory lists one directory, keeps matching files,
 * subdirectories and "..", sorts them through TFileCollection::Compare, and installs the
 * collection with NewList. Focus moves and receiving the focus broadcast cmFileFocused with the
 * entry, and choosing an entry broadcasts cmFileDoubleClicked. Typed searches build a probe record
 * and use the same ordering. The list owns its collection and deletes it on destruction.
 */
#include "framework/dialogs/file/file_list.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <vector>

#include "framework/core/cp850.h"
#include "framework/dialogs/message_box.h"
#include "framework/views/group.h"

std::string TFileList::TooManyFilesText = "Zu viele Dateien!";
std::string TFileList::UnreadableText = "Verzeichnis kann nicht gelesen werden!";

namespace {
bool IsDir(const TSearchRec& r) { return (r.Attr & faDirectory) != 0; }

// The entry an empty list reports as focused.
const TSearchRec kNoFile{};
}  // namespace

int CompareFileNames(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t x = UpCaseUmlaut(static_cast<uint8_t>(a[i]));
        const uint8_t y = UpCaseUmlaut(static_cast<uint8_t>(b[i]));
        // Bytes are compared after UpCaseUmlaut, so "abc" and "ABC" tie here.
        if (x != y) return x < y ? -1 : 1;
    }
    // A name that is a prefix of the other comes first: "ab" sorts before "ABC" at this step.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Only names equal apart from case reach this step, and raw bytes decide: "ABC" sorts before
    // "abc". The result is 0 only for identical names.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareShownFileNames(std::string_view a, std::string_view b)
{
    const int shown = CompareFileNames(NameForDisplay(a), NameForDisplay(b));
    // Names that look alike on screen are ordered by their system bytes, so two different system
    // names never compare equal.
    return shown != 0 ? shown : CompareFileNames(a, b);
}

int TFileCollection::Compare(const TSearchRec* const& key1, const TSearchRec* const& key2) const
{
    // Equal names are checked first so that ".." against ".." gives 0 rather than 1.
    if (key1->Name == key2->Name) return 0;
    if (key1->Name == "..") return 1;
    if (key2->Name == "..") return -1;
    // Files sort before directories whatever their names. This is also why a search probe with
    // faDirectory lands among the directories.
    if (IsDir(*key1) != IsDir(*key2)) return IsDir(*key1) ? 1 : -1;
    return CompareShownFileNames(key1->Name, key2->Name);
}

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar) : TSortedListBox(bounds, 2, scrollBar) {}

TFileList::~TFileList()
{
    // The list owns its collection, and List is cleared so that nothing later sees the deleted
    // pointer.
    delete List;
    List = nullptr;
}

TFileCollection* TFileList::Files() const { return dynamic_cast<TFileCollection*>(List); }

const TSearchRec* TFileList::Entry(int item) const
{
    const TFileCollection* files = Files();
    return files != nullptr ? files->At(item) : nullptr;
}

// The data record is empty, so dialog transfers skip the list entirely.
size_t TFileList::DataSize() { return 0; }
void TFileList::GetData(void*) {}
void TFileList::SetData(const void*) {}

void TFileList::FocusItem(int item)
{
    TSortedListBox::FocusItem(item);
    // The owner is told only when item names an existing entry, after the base class has moved the
    // focus.
    if (const TSearchRec* rec = Entry(item))
        Message(Owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(rec));
}

std::string TFileList::GetText(int item, int maxLen)
{
    const TSearchRec* rec = Entry(item);
    if (rec == nullptr) return {};
    std::string text = NameForDisplay(rec->Name);
    if (IsDir(*rec)) text += '/';
    // A negative maxLen means no limit. Otherwise the display text, including the directory "/",
    // is cut to maxLen bytes.
    if (maxLen >= 0 && static_cast<int>(text.size()) > maxLen) text.resize(static_cast<size_t>(maxLen));
    return text;
}

std::string TFileList::GetKey(const std::string& s)
{
    // The classic list upper-cases the ASCII letters of the search text.
    std::string key = s;
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

bool TFileList::SearchList(const std::string& key, int& index)
{
    const TFileCollection* files = Files();
    if (files == nullptr) {
        // With no collection the index points past the end and nothing is found.
        index = Range;
        return false;
    }
    TSearchRec probe;
    probe.Name = TypedName(key);  // typed in code page 850
    // Shift at the start of the search, or a leading dot (".."), looks among directories.
    probe.Attr = HandleDir || (!key.empty() && key.front() == '.') ? faDirectory : 0;
    return files->Search(&probe, index);
}

void TFileList::SetState(uint16_t state, bool enable)
{
    TSortedListBox::SetState(state, enable);
    if ((state & sfFocused) != 0 && enable) {
        if (const TSearchRec* rec = Entry(Focused))
            Message(Owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(rec));
    }
}

// The base class's choosing is not called; the owner only gets the cmFileDoubleClicked broadcast
// with the entry.
void TFileList::SelectItem(int item)
{
    if (const TSearchRec* rec = Entry(item))
        Message(Owner, evBroadcast, cmFileDoubleClicked, const_cast<TSearchRec*>(rec));
}

void TFileList::ReadDirectory(const std::string& dir, const std::string& wildCard) { ReadDirectory(dir + wildCard); }

void TFileList::ReadDirectory(const std::string& wildCard)
{
    std::string dir, name, ext;
    FSplit(FExpand(wildCard), dir, name, ext);
    const std::string mask = name + ext;
    // Only the root itself has no "..".
    const bool root = dir == "/";

    bool tooMany = false;
    TFileCollection* files = nullptr;
    int error = 0;
    try {
        files = new TFileCollection(5, 5);
        // One pass: directories come whatever their names, files only when they match.
        std::vector<TSearchRec> found;
        // The directory is listed with "*" rather than the mask, so subdirectories appear even
        // when their names do not match. ENOMEM counts as too many files, and what was already
        // found is still used.
        error = ListDirectory(dir, "*", faReadOnly | faArchive | faDirectory, found);
        if (error == ENOMEM) {
            tooMany = true;
            error = 0;
        }
        bool haveParent = false;
        for (TSearchRec& rec : found) {
            if (IsDir(rec)) {
                if (rec.Name == "..") {
                    if (root) continue;
                    haveParent = true;
                } else if (rec.Name.front() == '.') {
                    continue;
                }
            } else if (!MatchesMask(rec.Name, mask)) {
                continue;
            }
            files->Insert(new TSearchRec(std::move(rec)));
        }
        // When listing failed or returned no "..", one is added so the user can still go up.
        if (!root && !haveParent) {
            // The parent of a directory that cannot be read: the way back must remain.
            auto* parent = new TSearchRec;
            parent->Name = "..";
            parent->Attr = faDirectory;
            files->Insert(parent);
        }
    } catch (const std::bad_alloc&) {
        tooMany = true;
    }
    NewList(files);
    // Running out of memory is reported in preference to a read error.
    if (tooMany)
        MessageBox(TooManyFilesText, mfWarning | mfOKButton);
    else if (error != 0)
        MessageBox(UnreadableText, mfError | mfOKButton);
    // The first entry, the focused one after NewList, is reported; an empty list reports kNoFile
    // so that receivers clear what they show.
    if (Range > 0)
        Message(Owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(Entry(0)));
    else
        Message(Owner, evBroadcast, cmFileFocused, const_cast<TSearchRec*>(&kNoFile));
}
