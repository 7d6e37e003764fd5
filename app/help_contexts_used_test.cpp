// Every help context the program gives leads to a topic of its help text. The contexts are
// gathered from the running program (its menus, and every box, dialog and help window its
// commands open), so a number put in by hand is caught as surely as a misspelt name.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/editor_application.h"
#include "app/file_commands.h"
#include "config/ascii_ini_file.h"
#include "editor/editor_commands.h"
#include "editor/editor_window.h"
#include "framework/core/stream.h"
#include "framework/help/help_compiler.h"
#include "framework/help/help_viewer.h"
#include "framework/help/help_window.h"
#include "framework/menus/menu_bar.h"
#include "framework/testing/app_fixture.h"
#include "framework/testing/temp_directory.h"
#include "help/help_contexts.h"

namespace {

class HelpContextsUsed : public ::testing::Test {
protected:
    TTestScreen screen;
    TTempDirectory dir;
    std::set<uint16_t> helpContexts;       // those the help text serves
    std::map<uint16_t, std::string> used;  // context, where the program gives it
    std::unique_ptr<TEditorApplication> app;

    void SetUp() override
    {
        // The help text compiled as the build compiles it, beside the program.
        THelpCompiler compiler;
        ASSERT_TRUE(compiler.Compile(ReadWholeFile(std::string(KLX_SOURCE_DIR) + "/help/klxhelp.txt"), "klxhelp.txt"));
        TMemoryStream compiled;
        ASSERT_TRUE(compiler.Write(compiled));
        dir.File("KLXHELP.HLP", compiled.Bytes());
        for (const THelpSourceTopic& t : compiler.Topics()) helpContexts.insert(t.Contexts.begin(), t.Contexts.end());

        SetProgramDir(dir.Path().string());
        app = std::make_unique<TEditorApplication>();
    }
    void TearDown() override
    {
        app.reset();
        IniFile.reset();
    }

    void Use(uint16_t context, const std::string& where)
    {
        if (context != hcNoContext) used.emplace(context, where);
    }
    void GatherMenu(const TMenu& menu, const std::string& path)
    {
        for (const TMenuItem& item : menu.Items) {
            Use(item.HelpCtx, path + item.Name);
            if (item.SubMenu != nullptr) GatherMenu(*item.SubMenu, path + item.Name + " > ");
        }
    }
    // The modal view on top, its controls, the context the application asks for help with,
    // and the topic a help window shows.
    void GatherTopView(const std::string& where)
    {
        TView* top = TView::TheTopView;
        ASSERT_NE(top, nullptr) << where;
        Use(TProgram::Application->GetHelpCtx(), where);
        Use(top->HelpCtx, where);
        if (auto* g = dynamic_cast<TGroup*>(top)) g->ForEach([&](TView* v) { Use(v->HelpCtx, where); });
        if (auto* help = dynamic_cast<THelpWindow*>(top)) Use(help->Viewer->Context, where + " (topic)");
    }
    // Runs command; each box or dialog it opens in turn is looked at and closed with Esc.
    void Gather(uint16_t command, const std::string& where, int modalViews = 1)
    {
        TInputScript script(screen.Backend);
        for (int k = 0; k < modalViews; ++k)
            script.Then([this, where](THeadlessBackend& b) {
                GatherTopView(where);
                b.PushKey(kbEsc);
            });
        TProgram::Application->PutEvent(TEvent::Message(evCommand, command));
        Pump(*app);
        EXPECT_EQ(script.StepsRun(), static_cast<size_t>(modalViews)) << where << " opened fewer views";
    }
};

TEST_F(HelpContextsUsed, EveryContextTheProgramGivesHasATopic)
{
    GatherMenu(*TProgram::MenuBar->Menu, "");
    ASSERT_NE(OpenEditor((dir.Path() / "text.txt").string(), true), nullptr);
    Pump(*app);
    Gather(cmFind, "Suchen");
    Gather(cmReplace, "Ersetzen");
    Gather(cmGotoLine, "Gehe zu");
    Gather(cmEdCharCode, "Ascii-Code eingeben");
    Gather(cmEdRightMargin, "Rechter Rand");
    Gather(cmEdOpenWordFile, "Strg-Eingabetaste", 2);  // a notice, then the file dialog
    Gather(cmOpenSeveral, "Diverse \x94" "ffnen");
    Gather(cmOpenGroup, "Gruppe \x94" "ffnen");
    Gather(cmWindowList, "Fensterliste");
    Gather(cmMacroRecord, "Makro aufnehmen");
    Gather(cmHelpIndex, "Hilfe-Index");
    Gather(cmHelpOnHelp, "Hilfe zur Hilfe");
    Gather(cmAbout, "\x9A" "ber Kalix");
    Gather(cmDistributionTerms, "Lizenz-Info");
    Gather(cmMemoryInfo, "Speicher");
    Gather(cmChangeDirectory, "Verzeichnis wechseln");
    Gather(cmExternalProgram, "Externes Programm");
    Gather(cmFileInfo, "Dateiinformation");
    // The result box of the file information, for a file chosen in its file dialog.
    {
        TInputScript script(screen.Backend);
        script.Then([&](THeadlessBackend& b) { b.PushText((dir.Path() / "text.txt").string() + "\r"); })
            .Then([&](THeadlessBackend& b) {
                GatherTopView("Dateiinformation (Ergebnis)");
                b.PushKey(kbEsc);
            });
        TProgram::Application->PutEvent(TEvent::Message(evCommand, cmFileInfo));
        Pump(*app);
        EXPECT_TRUE(script.Done());
    }
    // The tool windows stay open beside the others; their context is asked while in front.
    for (uint16_t command : {cmCalculator, cmCalendar, cmAsciiTable}) {
        TProgram::Application->PutEvent(TEvent::Message(evCommand, command));
        Pump(*app);
        Use(TProgram::Application->GetHelpCtx(), "Werkzeug " + std::to_string(command));
    }

    // The gathering reaches menus, dialogs, their controls, input boxes and help windows.
    for (uint16_t c : {hcMenuDatei, hcSpeichernAls, hcSuchen, hcGeheZuEingabe, hcOK, hcRechterRandEingabe,
                       hcDateiUnterCursor, hcDiverseOeffnenEingabe, hcGruppeOeffnenEingabe, hcFensterlisteDialog,
                       hcIndex, hcHilfeZurHilfe, hcUeberKalix, hcLizenzInfo, hcSpeicher, hcVerzeichnis,
                       hcExternesProgramm, hcDateiinformation, hcDateiinformationDialog, hcTaschenrechner,
                       hcKalender, hcAsciiTabelle})
        EXPECT_TRUE(used.count(c)) << c;
    for (const auto& [context, where] : used)
        EXPECT_TRUE(helpContexts.count(context)) << where << " gives help context " << context << ": no topic";
}

}  // namespace
