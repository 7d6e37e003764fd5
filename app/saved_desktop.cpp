#include "app/saved_desktop.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "app/file_commands.h"
#include "app/program_files.h"
#include "config/desktop_file.h"
#include "editor/editor_window.h"
#include "editor/file_text_editor.h"
#include "framework/app/program.h"
#include "framework/core/cp850.h"
#include "framework/views/desktop.h"

namespace {

// Whether path names an existing regular file (links followed).
bool IsExistingFile(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Bounds that lie inside area: a window that was larger keeps to the area's size, one
// that lay outside is moved in; bounds without extent give the whole area.
TRect BoundsInside(TRect bounds, const TRect& area)
{
    const int areaWidth = area.B.X - area.A.X;
    const int areaHeight = area.B.Y - area.A.Y;
    const int width = bounds.B.X - bounds.A.X;
    const int height = bounds.B.Y - bounds.A.Y;
    if (width <= 0 || height <= 0) return area;
    const int w = std::min(width, areaWidth);
    const int h = std::min(height, areaHeight);
    const int x = std::clamp(bounds.A.X, area.A.X, area.B.X - w);
    const int y = std::clamp(bounds.A.Y, area.A.Y, area.B.Y - h);
    return TRect(x, y, x + w, y + h);
}

}  // namespace

void SaveDesktopFile()
{
    TDeskTop* desk = TProgram::DeskTop;
    // The user has been told at start that the folder takes no files.
    if (desk == nullptr || !UserFilesWritable()) return;
    std::vector<TDesktopRecord> records;
    desk->ForEach([&](TView* v) {
        auto* window = dynamic_cast<TEditorWindow*>(v);
        if (window == nullptr || window == ClipWindow) return;
        records.push_back({window->Editor->FileName, window->GetBounds(), window->GetState(sfSelected)});
    });
    SaveDesktopRecords(ProgramFile("KLX.DSK"), records);
}

void RestoreDesktop()
{
    TDeskTop* desk = TProgram::DeskTop;
    if (desk == nullptr) return;
    TView* fromCommandLine = desk->Current;
    const std::vector<TDesktopRecord> records = LoadDesktopRecords(ProgramFile("KLX.DSK"));
    TEditorWindow* wasSelected = nullptr;
    // The records run front to back; opened from the back, each comes to lie in front of
    // the ones behind it.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        if (!IsExistingFile(r->FilePath)) continue;
        TEditorWindow* window = OpenEditor(r->FilePath, true);
        if (window == nullptr) continue;
        window->Locate(BoundsInside(r->WindowBounds, desk->GetExtent()));
        if (r->WasSelected) wasSelected = window;
    }
    if (fromCommandLine != nullptr && fromCommandLine->GetState(sfVisible))
        fromCommandLine->Select();
    else if (wasSelected != nullptr)
        wasSelected->Select();
}
