/*
 * Binds the events of the main and results windows to their handlers and collects the procedures
 * that one handler folder calls in another. Each binding captures the Game by reference, so the
 * Game must outlive its windows' callbacks. Some main-window bindings also notify the game's
 * listeners around the handler: when a trial starts and is drawn, when an item or the question is
 * shown, when an answer is checked, and when a size is chosen.
 */
#include "model/wiring.h"

#include "board/board_handlers.h"
#include "engine/trial_handlers.h"
#include "game/game.h"
#include "game/results_window.h"
#include "results/results_handlers.h"
#include "sources/source_handlers.h"

namespace hn {

namespace {

void wireMainWindow(Game& g)
{
    MainWindow& f = g.windows.main;
    f.Load = [&g] { Form_Load(g); };
    f.Resize = [&g] { Form_Resize(g); };
    f.Click = [&g] { Form_Click(g); };
    f.cmdStart.Click = [&g] {
        // The answer check is cleared before startPressed listeners and the handler run, so none
        // of them sees the previous trial's check.
        g.state.answerCheck = {};
        for (const auto& listener : g.events.startPressed)
            listener();
        cmdStart_Click(g);
        // trialDrawn fires only after cmdStart_Click has returned.
        for (const auto& listener : g.events.trialDrawn)
            listener();
    };
    f.tmr1.Timer = [&g] {
        // The question comes up on the tick that ends a presentation; a
        // picture or word comes up on each tick before it.
        const bool asking = g.windows.main.lblMsg1.visible();
        // hyoji is read before the tick. itemShown fires only if the tick advanced it by exactly
        // one from a value in 0..k-1, for example from 2 to 3 with k at 5, and never in Numbers
        // mode.
        const int16_t next = g.state.memory.hyoji;
        tmr1_Timer(g);
        if (!g.windows.main.inMode(Mode::Numbers) && next >= 0 && next < g.state.test.k &&
            g.state.memory.hyoji == next + 1)
            for (const auto& listener : g.events.itemShown)
                listener();
        // answerAsked fires only on the tick that makes lblMsg1 visible, not on later ticks while
        // it stays shown.
        if (!asking && g.windows.main.lblMsg1.visible())
            for (const auto& listener : g.events.answerAsked)
                listener();
    };
    f.tmr2.Timer = [&g] { tmr2_Timer(g); };
    f.cmdAppear.MouseDown = [&g](int button) { cmdAppear_MouseDown(g, button); };
    f.cmdAppear.MouseUp = [&g](int button) { cmdAppear_MouseUp(g, button); };
    f.cmdAns.Click = [&g] {
        cmdAns_Click(g);
        // Listeners run after the handler, so they see the state cmdAns_Click left.
        for (const auto& listener : g.events.checkPressed)
            listener();
    };
    f.cmdDou.Click = [&g] { cmdDou_Click(g); };
    f.txtKotae.Change = [&g] { txtKotae_Change(g); };
    f.txtSeikai.Change = [&g] { txtSeikai_Change(g); };
    f.cmdKei.Click = [&g] { cmdKei_Click(g); };
    for (int i = 0; i < f.opt1.size(); ++i)
        f.opt1[i].Click = [&g, i] {
            opt1_Click(g, i);
            for (const auto& listener : g.events.sizeChosen)
                listener();
        };
    for (int i = 0; i < f.opt2.size(); ++i)
        f.opt2[i].Click = [&g, i] { opt2_Click(g, i); };
    f.cmdLin.Click = [&g] { cmdLin_Click(g); };
    f.cmdClear.Click = [&g] { cmdClear_Click(g); };
    f.cmdEnd.Click = [&g] { cmdEnd_Click(g); };
    f.hsclKosu.Change = [&g] { hsclKosu_Change(g); };
    f.hsclKosu.Scroll = [&g] { hsclKosu_Scroll(g); };
    f.hsclTime.Change = [&g] { hsclTime_Change(g); };
    f.hsclTime.Scroll = [&g] { hsclTime_Scroll(g); };
    f.cmdMojicolr.Click = [&g] { cmdMojicolr_Click(g); };
    f.cmdHaicolr.Click = [&g] { cmdHaicolr_Click(g); };
    f.chk1.Click = [&g] { chk1_Click(g); };
    f.chk2.Click = [&g] { chk2_Click(g); };
    f.cmdPath.Click = [&g] { cmdPath_Click(g); };
    f.cmdItiran.Click = [&g] { cmdItiran_Click(g); };
}

void wireResultsWindow(Game& g)
{
    ResultsWindow& w = *g.windows.results;
    w.Load = [&g] { frm2_Form_Load(g); };
    w.Resize = [&g] { frm2_Form_Resize(g); };
    w.cmdTxet.Click = [&g] { cmdTxet_Click(g); };
    w.cmdCopy.Click = [&g] { cmdCopy_Click(g); };
    w.cmdCler.Click = [&g] { cmdCler_Click(g); };
    w.cmdTojir.Click = [&g] { cmdTojir_Click(g); };
}

Procedures everyProcedure()
{
    Procedures p;
    p.DrawGridLines = DrawGridLines;
    p.PlaceDigitCells = PlaceDigitCells;
    p.SetBuiltinWords = SetBuiltinWords;
    p.DrawRange = DrawRange;
    p.LoadBuiltinPictures = LoadBuiltinPictures;
    p.wireMainWindow = wireMainWindow;
    p.wireResultsWindow = wireResultsWindow;
    return p;
}

} // namespace

const Procedures& wiring()
{
    static const Procedures procedures = everyProcedure();
    return procedures;
}

} // namespace hn
