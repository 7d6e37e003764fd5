#include "app/user_screen.h"

#include "framework/app/program.h"
#include "framework/core/pasted_text.h"
#include "framework/core/screen.h"

bool UserScreenShown = false;

void ShowUserScreen()
{
    TProgram* app = TProgram::Application;
    if (app == nullptr) return;
    UserScreenShown = true;
    TScreen::Clear();
    // A movement without a button held ends it too; the terminal reports those only when
    // asked.
    TScreen::ReportAllMouseMotion(true);
    // Events go through the application's fetch, so the status line's keys are taken
    // (and dropped here) and F1 still opens the help. A paste is no key: it goes whole,
    // none of its characters reaching the text afterwards.
    TEvent event;
    TPastedText paste(0);
    do {
        app->GetEvent(event);
        paste.Take(event);
    } while (paste.Active() || (event.What != evKeyDown && event.What != evMouseMove));
    app->ClearEvent(event);
    TScreen::ReportAllMouseMotion(false);
    UserScreenShown = false;
    app->Redraw();
    TScreen::Cursor.Visible = false;
    app->ResetCursor();
}
