/*
 * The hook starts as SilentEditorDialog, which ignores its arguments and returns cmCancel.
 */
#include "editor/editor_dialog_hook.h"

#include "framework/core/commands.h"

uint16_t SilentEditorDialog(int /*kind*/, void* /*info*/)
{
    return cmCancel;
}

TEditorDialog EditorDialogHook = SilentEditorDialog;
