#pragma once
// Shared by the screen tests of the dialog controls: an application on the headless
// backend with a dialog on its desktop, input helpers, and the attributes the default
// colour palette gives the dialog entries. Test code only (framework_testing).
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/dialogs/dialog.h"
#include "framework/testing/app_fixture.h"
#include "framework/views/desktop.h"

// Application palette entries 32..63 (colour), as the dialog's controls show them.
namespace dlgcolor {
constexpr uint8_t FramePassive = 0x70;     // 32
constexpr uint8_t Background = 0x7F;       // 33, frame and background
constexpr uint8_t FrameIcons = 0x7A;       // 34
constexpr uint8_t StaticText = 0x70;       // 37
constexpr uint8_t LabelNormal = 0x70;      // 38
constexpr uint8_t LabelLight = 0x7F;       // 39
constexpr uint8_t LabelShortcut = 0x7E;    // 40
constexpr uint8_t ButtonNormal = 0x20;     // 41
constexpr uint8_t ButtonDefault = 0x2B;    // 42
constexpr uint8_t ButtonSelected = 0x2F;   // 43
constexpr uint8_t ButtonDisabled = 0x78;   // 44
constexpr uint8_t ButtonShortcut = 0x2E;   // 45
constexpr uint8_t ButtonShadow = 0x70;     // 46
constexpr uint8_t ClusterNormal = 0x30;    // 47
constexpr uint8_t ClusterSelected = 0x3F;  // 48
constexpr uint8_t ClusterShortcut = 0x3E;  // 49
constexpr uint8_t InputNormal = 0x1F;      // 50
constexpr uint8_t InputSelected = 0x2F;    // 51
constexpr uint8_t InputArrows = 0x1A;      // 52
constexpr uint8_t ClusterDisabled = 0x38;  // 62
}  // namespace dlgcolor

// A dialog that notes the commands and broadcasts reaching it.
class TRecordingDialog : public TDialog {
public:
    using TDialog::TDialog;
    std::vector<uint16_t> Commands;
    std::vector<std::pair<uint16_t, void*>> Broadcasts;

    void HandleEvent(TEvent& event) override;
    bool Broadcasted(uint16_t command, void* info) const;
};

class DialogScreenTest : public ::testing::Test {
protected:
    TTestScreen Screen;
    TShownApplication App;
    THeadlessBackend& Backend = Screen.Backend;

    // Opens d modeless on the desktop (the desktop owns it) with the focus on its first
    // control.
    template <class D>
    D* Open(D* d)
    {
        d->SelectNext(false);
        TProgram::DeskTop->Insert(d);
        return d;
    }

    void Keys(std::initializer_list<uint16_t> keys, uint16_t shift = 0);
    void Type(std::string_view cp850);
    // A press and release at a point of v; the clock then moves on so that the next click
    // is no double click.
    void Click(const TView* v, TPoint local);
    void DoubleClick(const TView* v, TPoint local);
    // Press at from, move to to, release there.
    void Drag(const TView* v, TPoint from, TPoint to);

public:
    // Text and attribute of cells given in v's coordinates.
    static std::string Text(const TView* v, int x, int y, int n);
    static uint8_t Attr(const TView* v, int x, int y);
    static uint8_t Char(const TView* v, int x, int y);
};
