#pragma once
// Screen tests of the editor's boxes and dialogs: steps that run while a modal view is
// open. Each step runs the next time the program waits with nothing left to handle (so
// inside the modal loop of the box or dialog then on top), looks at the screen or at the
// modal view, and queues the input that answers it.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/event_queue.h"
#include "framework/dialogs/dialog.h"
#include "framework/platform/headless_backend.h"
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

    void Run(std::vector<TStep> steps)
    {
        for (TStep& step : steps) {
            script_.Then([step = std::move(step)](THeadlessBackend& b) {
                if (step.Look) step.Look();
                if (!step.Text.empty()) b.PushText(step.Text);
                for (uint16_t k : step.Keys) b.PushKey(k);
            });
        }
    }
    size_t StepsRun() const { return script_.StepsRun(); }

private:
    TInputScript script_;
};

// The modal dialog on top, or nullptr.
inline TDialog* TopDialog() { return dynamic_cast<TDialog*>(TView::TheTopView); }

// The message of the message box on top: the rows of its text area (above the buttons),
// each trimmed, joined by one blank, so that it reads as the text given.
inline std::string MessageText()
{
    const TDialog* d = TopDialog();
    if (d == nullptr) return std::string();
    std::string text;
    for (int y = 2; y < d->Size.Y - 3; ++y) {
        const TPoint g = d->MakeGlobal({3, y});
        std::string row = ScreenText(g.X, g.Y, d->Size.X - 5);
        const size_t first = row.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        row = row.substr(first, row.find_last_not_of(' ') - first + 1);
        if (!text.empty()) text += ' ';
        text += row;
    }
    return text;
}

// The subviews of a group in the order they were inserted.
inline std::vector<TView*> InsertionOrder(TGroup* g)
{
    std::vector<TView*> views;
    if (g == nullptr) return views;
    g->ForEach([&](TView* v) { views.insert(views.begin(), v); });  // ForEach runs front to back
    return views;
}

}  // namespace modaltest
