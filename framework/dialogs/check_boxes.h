#pragma once
// TCheckBoxes: items " [X] " that are on or off independently; item i is bit i of Value.
// Bits of Value without an item are kept as they are, so a record can carry more flags
// than the boxes show.
#include "framework/dialogs/cluster.h"

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
};
