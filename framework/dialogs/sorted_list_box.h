#pragma once
// TSortedListBox: a list box over a sorted collection with incremental search. Typed
// characters build a search text from the start of the focused item's text; the list
// searches its collection for it and moves the focus to the first item that begins with
// it (letters compared without regard to case, umlauts included). Backspace shortens the
// search text, "." jumps past the dot of the focused name, and the cursor stands behind
// the part already found. Moving the focus in any other way starts a new search.
//
// Palette: the list viewer's (owner entries 26, 26, 27, 28, 29).
#include <string>

#include "framework/dialogs/list_box.h"

class TSortedListBox : public TListBox {
public:
    TSortedListBox(const TRect& bounds, int numCols, TScrollBar* scrollBar);

    // The number of characters of the focused item's text that the search has matched.
    int SearchPos = 0;
    // Whether Shift was held when the current search began (a file list then looks for
    // directories).
    bool HandleDir = false;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    void NewList(TCollectionBase* list) override;
    // The key the collection is searched with for the search text s; by default s itself.
    virtual std::string GetKey(const std::string& s);

protected:
    // Changes the character of every key event before the list box handles it (a list of
    // upper-case names upper-cases what is typed); by default the character stays.
    virtual uint8_t TransformChar(uint8_t c);
    // Searches the collection for key with the collection's own Search: true when an item
    // with that key is held; index is then the first such item, else the place where one
    // would go. The default knows collections of strings with string keys
    // (TStringCollection); a list box over another sorted collection overrides it.
    virtual bool SearchList(const std::string& key, int& index);

private:
    void PlaceCursor();
};
