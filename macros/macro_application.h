#pragma once
// TMacroApplication: the application whose event fetch lets the macro recorder see every
// event and lets a playing macro stand in for real input.
#include "framework/views/program.h"

class TMacroApplication : public TApplication {
public:
    using TApplication::TApplication;

    // The recorder's and player's event fetch; with neither running, the framework's.
    void GetEvent(TEvent& event) override;
};
