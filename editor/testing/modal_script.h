#pragma once
// Screen tests of the editor's boxes and dialogs: steps that run while a modal view is
// open. Each step runs the next time the program waits with nothing left to handle (so
// inside the modal loop of the box or dialog then on top), looks at the screen or at the
// modal view, and queues the input that answers it. Test code only (klxeditor_testing).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/dialogs/dialog.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/group.h"

namespace modaltest {

struct TStep {
    TStep(std::function<void()> look, std::vector<uint16_t> keys = {}, std::string text = {})
        : Look(std::move(look)), Keys(std::move(keys)), Text(std::move(text))
    {
    }
    std::function<void()> Look;  // may be empty
    std::vector<uint16_t> Keys;  // key codes queued after looking
    std::string Text;            // code page 850 text typed before the keys
};

// Runs steps one after the other (on the framework's test script); remembers how many ran.
class TModalScript {
public:
    explicit TModalScript(THeadlessBackend& backend) : script_(backend) {}

    void Run(std::vector<TStep> steps);
    size_t StepsRun() const { return script_.StepsRun(); }

private:
    TInputScript script_;
};

// The modal dialog on top, or nullptr.
TDialog* TopDialog();

// The message of the message box on top: the rows of its text area (above the buttons),
// each trimmed, joined by one blank, so that it reads as the text given.
std::string MessageText();

// The subviews of a group in the order they were inserted.
std::vector<TView*> InsertionOrder(TGroup* g);

}  // namespace modaltest
