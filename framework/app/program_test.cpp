// The program's end at once: an end request of the backend (a signal, a lost terminal)
// ends every event fetch, also inside a modal loop, through EmergencySave.
#include <gtest/gtest.h>

#include <signal.h>

#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"
#include "framework/views/window.h"

namespace {

class TSavingApp : public TApplication {
public:
    std::vector<std::string> EmergencySave(const TEndRequest& request) override
    {
        return {"gesichert f\x81r Signal " + std::to_string(request.Signal), "zweite Zeile"};
    }
};

TEST(ProgramEndAtOnce, AnEndRequestEndsAModalLoopThroughTheEmergencySave)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TTestScreen screen;
            TSavingApp app;
            screen.Backend.OnIdle = [](THeadlessBackend& b) { b.RequestEnd({SIGTERM, false}); };
            // The modal window waits for an end that never comes.
            TProgram::DeskTop->ExecView(new TWindow(TRect(10, 5, 40, 10), "Warten", wnNoNumber));
            _exit(3);
        },
        testing::ExitedWithCode(128 + SIGTERM), "gesichert für Signal 15\nzweite Zeile\n");
}

TEST(ProgramEndAtOnce, ALostTerminalEndsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TTestScreen screen;
            TApplication app;
            screen.Backend.RequestEnd({0, true});
            TEvent event;
            app.GetEvent(event);
            _exit(3);
        },
        testing::ExitedWithCode(1), "");
}

TEST(ProgramEndAtOnce, WithoutARequestTheFetchGoesOn)
{
    TTestScreen screen;
    TApplication app;
    screen.Backend.PushKey('a');
    TEvent event;
    app.GetEvent(event);
    EXPECT_EQ(event.What, evKeyDown);
    EXPECT_FALSE(screen.Backend.EndRequest().Pending());
}

}  // namespace
