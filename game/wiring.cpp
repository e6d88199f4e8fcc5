/*
 * Binds each window's events to the shared handler set. Every binding is a lambda that holds the
 * Game by reference and passes it to the matching handler. Events that carry an index or a mouse
 * button hand that on. Start-button listeners run before the game's own start handler.
 */
#include "game/game.h"
#include "game/handlers.h"
#include "game/results_window.h"

namespace hn {

void wireMainWindow(Game& g)
{
    MainWindow& f = g.windows.main;
    // Every lambda captures g by reference, so the Game must outlive the window whose events it
    // holds.
    f.Load = [&g] { g.handlers.Form_Load(g); };
    f.Resize = [&g] { g.handlers.Form_Resize(g); };
    f.Click = [&g] { g.handlers.Form_Click(g); };
    // Listeners of startPressed run first, in registration order, so they see the state from
    // before cmdStart_Click changes it.
    f.cmdStart.Click = [&g] {
        for (const auto& listener : g.events.startPressed)
            listener();
        g.handlers.cmdStart_Click(g);
    };
    f.tmr1.Timer = [&g] { g.handlers.tmr1_Timer(g); };
    f.tmr2.Timer = [&g] { g.handlers.tmr2_Timer(g); };
    f.cmdAppear.MouseDown = [&g](int button) { g.handlers.cmdAppear_MouseDown(g, button); };
    f.cmdAppear.MouseUp = [&g](int button) { g.handlers.cmdAppear_MouseUp(g, button); };
    f.cmdAns.Click = [&g] { g.handlers.cmdAns_Click(g); };
    f.cmdDou.Click = [&g] { g.handlers.cmdDou_Click(g); };
    f.txtKotae.Change = [&g] { g.handlers.txtKotae_Change(g); };
    f.txtSeikai.Change = [&g] { g.handlers.txtSeikai_Change(g); };
    f.cmdKei.Click = [&g] { g.handlers.cmdKei_Click(g); };
    // The index is captured by value, so each option button passes its own position in opt1 to the
    // shared handler.
    for (int i = 0; i < f.opt1.size(); ++i)
        f.opt1[i].Click = [&g, i] { g.handlers.opt1_Click(g, i); };
    for (int i = 0; i < f.opt2.size(); ++i)
        f.opt2[i].Click = [&g, i] { g.handlers.opt2_Click(g, i); };
    f.cmdLin.Click = [&g] { g.handlers.cmdLin_Click(g); };
    f.cmdClear.Click = [&g] { g.handlers.cmdClear_Click(g); };
    f.cmdEnd.Click = [&g] { g.handlers.cmdEnd_Click(g); };
    f.hsclKosu.Change = [&g] { g.handlers.hsclKosu_Change(g); };
    f.hsclKosu.Scroll = [&g] { g.handlers.hsclKosu_Scroll(g); };
    f.hsclTime.Change = [&g] { g.handlers.hsclTime_Change(g); };
    f.hsclTime.Scroll = [&g] { g.handlers.hsclTime_Scroll(g); };
    f.cmdMojicolr.Click = [&g] { g.handlers.cmdMojicolr_Click(g); };
    f.cmdHaicolr.Click = [&g] { g.handlers.cmdHaicolr_Click(g); };
    f.chk1.Click = [&g] { g.handlers.chk1_Click(g); };
    f.chk2.Click = [&g] { g.handlers.chk2_Click(g); };
    f.cmdPath.Click = [&g] { g.handlers.cmdPath_Click(g); };
    f.cmdItiran.Click = [&g] { g.handlers.cmdItiran_Click(g); };
}

void wireResultsWindow(Game& g)
{
    // The results window is reached through a pointer, so it must already exist when this binding
    // is made.
    ResultsWindow& w = *g.windows.results;
    w.Load = [&g] { g.handlers.frm2_Form_Load(g); };
    w.Resize = [&g] { g.handlers.frm2_Form_Resize(g); };
    w.cmdTxet.Click = [&g] { g.handlers.cmdTxet_Click(g); };
    w.cmdCopy.Click = [&g] { g.handlers.cmdCopy_Click(g); };
    w.cmdCler.Click = [&g] { g.handlers.cmdCler_Click(g); };
    w.cmdTojir.Click = [&g] { g.handlers.cmdTojir_Click(g); };
}

} // namespace hn
