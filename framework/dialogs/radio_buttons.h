#pragma once
// TRadioButtons: items " (\x07) " of which exactly one is on; Value is its index. Moving
// the cursor to an item turns it on.
#include "framework/dialogs/cluster.h"

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) override;
    void MovedTo(int item) override;
    void Press(int item) override;
    // Also puts the cursor on the item turned on.
    void SetData(const void* rec) override;
};
