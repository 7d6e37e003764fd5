/*
 * Builds the table window with the grid and the report line as subviews it owns, and each call
 * opens a fresh one, so two tables can stand at the same place.
 */
#include "tools/ascii_table_window.h"

#include "framework/app/program.h"
#include "help/help_contexts.h"
#include "tools/char_grid.h"
#include "tools/char_info_line.h"

TAsciiTableWindow::TAsciiTableWindow() : TWindow(TRect(0, 0, 34, 12), "ASCII Tabelle", wnNoNumber)
{
    Flags &= static_cast<uint8_t>(~(wfGrow | wfZoom));
    Palette = wpGrayWindow;
    HelpCtx = hcAsciiTabelle;
    Grid = new TCharGrid(TRect(1, 1, 1 + TCharGrid::Columns, 1 + TCharGrid::Rows));
    Insert(Grid);
    InfoLine = new TCharInfoLine(TRect(1, 10, 33, 11));
    Insert(InfoLine);
    Grid->Select();
}

void AsciiTableOpen()
{
    if (TProgram::Application != nullptr) TProgram::Application->InsertWindow(new TAsciiTableWindow());
}
