#pragma once
// What a played macro changes in a text is one undo step: while a macro plays, every
// editor on the desktop is in an undo group, begun when the playback first meets it (the
// typing before the playback stays a step of its own), and ended when the playback is
// over. The application calls Follow after every event fetch.
#include <vector>

class TGroup;
class TTextEditor;

class TPlaybackUndoGroups {
public:
    // playing: whether a macro plays now. Editors closed meanwhile are forgotten.
    void Follow(TGroup& desktop, bool playing);
    bool Active() const { return !grouped_.empty(); }

private:
    std::vector<TTextEditor*> grouped_;  // non-owning; each in one group of ours
};
