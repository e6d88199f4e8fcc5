/*
 * Builds the single handler index the game uses, filling each slot with the free function of the
 * same name from the board, trial, results and source handler headers. The index is built once, on
 * the first call to handlerIndex. Every later call returns that same object, so callers may keep
 * the reference for as long as the program runs.
 */
#include "model/handler_index.h"

#include "board/board_handlers.h"
#include "engine/trial_handlers.h"
#include "results/results_handlers.h"
#include "sources/source_handlers.h"

namespace hn {

namespace {

HandlerIndex everyHandler()
{
    // Slots are assigned one by one. Slot and handler share a name, so renaming a handler or
    // changing its signature stops this from compiling rather than leaving a slot silently stale.
    HandlerIndex index;
    index.Form_Load = Form_Load;
    index.Form_Resize = Form_Resize;
    index.opt1_Click = opt1_Click;
    index.SetSizeSmall = SetSizeSmall;
    index.SetSizeMedium = SetSizeMedium;
    index.SetSizeLarge = SetSizeLarge;
    index.ArrangePanels = ArrangePanels;
    index.PlaceDigitCells = PlaceDigitCells;
    index.PlacePictureCells = PlacePictureCells;
    index.PlaceCellNumbers = PlaceCellNumbers;
    index.PlaceWordCells = PlaceWordCells;
    index.PlacementRun = PlacementRun;
    index.DrawGridLines = DrawGridLines;
    index.cmdLin_Click = cmdLin_Click;
    index.opt2_Click = opt2_Click;
    index.hsclKosu_Change = hsclKosu_Change;
    index.hsclKosu_Scroll = hsclKosu_Scroll;
    index.hsclTime_Change = hsclTime_Change;
    index.hsclTime_Scroll = hsclTime_Scroll;
    index.Form_Click = Form_Click;
    index.cmdClear_Click = cmdClear_Click;
    index.cmdEnd_Click = cmdEnd_Click;
    index.cmdMojicolr_Click = cmdMojicolr_Click;
    index.cmdHaicolr_Click = cmdHaicolr_Click;
    index.cmdStart_Click = cmdStart_Click;
    index.tmr1_Timer = tmr1_Timer;
    index.cmdAppear_MouseDown = cmdAppear_MouseDown;
    index.cmdAppear_MouseUp = cmdAppear_MouseUp;
    index.tmr2_Timer = tmr2_Timer;
    index.EndPeek = EndPeek;
    index.cmdAns_Click = cmdAns_Click;
    index.txtKotae_Change = txtKotae_Change;
    index.txtSeikai_Change = txtSeikai_Change;
    index.cmdDou_Click = cmdDou_Click;
    index.ShowVerdict = ShowVerdict;
    index.cmdKei_Click = cmdKei_Click;
    index.ShowFlashVerdict = ShowFlashVerdict;
    index.SetBuiltinWords = SetBuiltinWords;
    index.DrawRange = DrawRange;
    index.chk1_Click = chk1_Click;
    index.chk2_Click = chk2_Click;
    index.cmdPath_Click = cmdPath_Click;
    index.cmdItiran_Click = cmdItiran_Click;
    index.frm2_Form_Load = frm2_Form_Load;
    index.frm2_Form_Resize = frm2_Form_Resize;
    index.cmdTxet_Click = cmdTxet_Click;
    index.cmdCopy_Click = cmdCopy_Click;
    index.cmdCler_Click = cmdCler_Click;
    index.cmdTojir_Click = cmdTojir_Click;
    index.LoadBuiltinPictures = LoadBuiltinPictures;
    return index;
}

} // namespace

const HandlerIndex& handlerIndex()
{
    // A function-local static is initialised once, thread-safely, on first use, and lives until
    // the program exits, so the returned reference never dangles.
    static const HandlerIndex index = everyHandler();
    return index;
}

} // namespace hn
