// Runs the help window for the application.
#include "app/editor_application.h"
#include "framework/help/help_file.h"
#include "framework/help/help_window.h"

void TEditorApplication::RunHelpWindow(std::unique_ptr<THelpFile> file, uint16_t context)
{
    auto* window = new THelpWindow(file.release(), context);
    // A window that failed to build yields nullptr, and nothing runs.
    if (ValidView(window) == nullptr) return;
    ExecView(window);
    // Removed once its modal run ends.
    Destroy(window);
}
