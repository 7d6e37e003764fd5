/*
 * Hands the dialog to the application to run; without one it is destroyed and cmCancel returned.
 */
#include "dialogs/run_dialog.h"

#include "framework/app/program.h"

uint16_t RunDialog(TView* dialog, void* data)
{
    if (TProgram::Application == nullptr) {
        Destroy(dialog);
        return cmCancel;
    }
    return TProgram::Application->ExecuteDialog(dialog, data);
}
