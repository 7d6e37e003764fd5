/*
 * Each TStep becomes an action on the framework's input script; MessageText reads the top dialog's
 * text off the screen, and InsertionOrder reverses the order in which ForEach visits subviews.
 */
#include "editor/testing/modal_script.h"

namespace modaltest {

void TModalScript::Run(std::vector<TStep> steps)
{
    for (TStep& step : steps) {
        // Each step looks first, then types its text, then queues its keys.
        script_.Then([step = std::move(step)](THeadlessBackend& b) {
            if (step.Look) step.Look();
            if (!step.Text.empty()) b.PushText(step.Text);
            for (uint16_t k : step.Keys) b.PushKey(k);
        });
    }
}

TDialog* TopDialog() { return dynamic_cast<TDialog*>(TView::TheTopView); }

std::string MessageText()
{
    const TDialog* d = TopDialog();
    if (d == nullptr) return std::string();
    std::string text;
    // Rows 2 up to Size.Y - 4, from column 3 over Size.X - 5 cells; a 40 by 10 box gives rows 2 to
    // 6 of 35 cells.
    for (int y = 2; y < d->Size.Y - 3; ++y) {
        const TPoint g = d->MakeGlobal({3, y});
        std::string row = ScreenText(g.X, g.Y, d->Size.X - 5);
        const size_t first = row.find_first_not_of(' ');
        // Blank rows are skipped, so the joined text gets no double blanks.
        if (first == std::string::npos) continue;
        row = row.substr(first, row.find_last_not_of(' ') - first + 1);
        if (!text.empty()) text += ' ';
        text += row;
    }
    return text;
}

std::vector<TView*> InsertionOrder(TGroup* g)
{
    std::vector<TView*> views;
    if (g == nullptr) return views;
    // Putting each view at the front turns ForEach's front-to-back order into insertion order.
    g->ForEach([&](TView* v) { views.insert(views.begin(), v); });  // ForEach runs front to back
    return views;
}

}  // namespace modaltest
