#pragma once
// THelpViewer: the text of one help topic inside a help window, wrapped to the view's
// width (again whenever the width changes) and scrolled by the window's scroll bars.
// Cross references are shown as keywords; one of them is selected. Tab and Shift-Tab
// move the selection (scrolling it into view), Enter follows it, a click selects a
// reference and a double click follows it. Alt-F1 or Backspace goes back to the topic
// shown before. Esc asks the window to close (cmClose).
// Palette: 1 normal text, 2 keyword, 3 selected keyword (the help window's entries 6, 7,
// 8).
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/help/help_topic.h"
#include "framework/views/scroller.h"

class THelpFile;

class THelpViewer : public TScroller {
public:
    // The scroll bars are the window's and file is the window's (non-owning links); file
    // may be null, which shows an empty topic.
    THelpViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar, THelpFile* file,
                uint16_t context);

    THelpFile* HFile;
    std::unique_ptr<THelpTopic> Topic;  // the topic shown; never null
    uint16_t Context = 0;               // its help context
    int Selected = -1;                  // the selected cross reference from 0; -1: the topic has none

    // At most this many topics are remembered for going back.
    static constexpr size_t kMaxHistory = 64;

    void ChangeBounds(const TRect& bounds) override;
    void Draw() override;
    const TPalette& GetPalette() const override;
    void HandleEvent(TEvent& event) override;

    // Shows the topic of a help context from its top with its first reference selected;
    // the topic shown so far is remembered for GoBack.
    void SwitchToTopic(uint16_t context);
    // Shows the topic shown before the last SwitchToTopic again, scrolled and selected as
    // it was left. False (and nothing changes) when no topic is remembered.
    bool GoBack();
    // Scrolls as little as needed to show the selected reference.
    void MakeSelectVisible();
    // The cross reference shown at a point of the view (local coordinates), or -1.
    int CrossRefAt(TPoint local) const;
    size_t HistorySize() const { return history_.size(); }

private:
    // A piece of a cross reference on one line of the laid-out topic; a reference broken
    // over lines has one piece per line.
    struct TKeyPiece {
        int Ref;
        int Line;
        int Column;
        int Length;
    };
    struct THistoryEntry {
        uint16_t Context;
        TPoint Delta;
        int Selected;
    };

    void ShowTopic(uint16_t context);
    // Lays the topic out for the view's width: line count and widest line for the scroll
    // limits, the keyword pieces for drawing and mouse hits.
    void LayOut();
    void AddPieces(int ref);
    bool SelectedVisible() const;

    std::vector<TKeyPiece> keys_;  // ordered by line
    std::vector<THistoryEntry> history_;
};
