#pragma once
// The index of handlers: every event handler and private procedure of the two
// windows, by name. The handler folders (board/, engine/, sources/, results/)
// define them and the model fills this index from them once; the wiring binds
// the windows' events to it, and a handler that needs another folder's
// procedure calls it through here, so no handler folder includes another.

#include <cstdint>

namespace hn {

class Game;

struct HandlerIndex {
    using Handler = void (*)(Game&);
    using IndexedHandler = void (*)(Game&, int);
    using MouseHandler = void (*)(Game&, int button);

    // engine/startup.cpp
    Handler Form_Load = nullptr;

    // board/layout.cpp
    Handler Form_Resize = nullptr;
    IndexedHandler opt1_Click = nullptr;
    Handler SetSizeSmall = nullptr;
    Handler SetSizeMedium = nullptr;
    Handler SetSizeLarge = nullptr;
    Handler ArrangePanels = nullptr;
    Handler PlaceDigitCells = nullptr;
    Handler PlacePictureCells = nullptr;
    Handler PlaceCellNumbers = nullptr;
    Handler PlaceWordCells = nullptr;
    // The placement run: digit, picture, number and word cells, then the grid lines.
    Handler PlacementRun = nullptr;

    // board/grid_lines.cpp
    Handler DrawGridLines = nullptr;
    Handler cmdLin_Click = nullptr;

    // board/settings.cpp
    IndexedHandler opt2_Click = nullptr;
    Handler hsclKosu_Change = nullptr;
    Handler hsclKosu_Scroll = nullptr;
    Handler hsclTime_Change = nullptr;
    Handler hsclTime_Scroll = nullptr;
    Handler Form_Click = nullptr;
    Handler cmdClear_Click = nullptr;
    Handler cmdEnd_Click = nullptr;

    // board/colours.cpp
    Handler cmdMojicolr_Click = nullptr;
    Handler cmdHaicolr_Click = nullptr;

    // engine/trial_start.cpp
    Handler cmdStart_Click = nullptr;

    // engine/presentation.cpp
    Handler tmr1_Timer = nullptr;
    MouseHandler cmdAppear_MouseDown = nullptr;
    MouseHandler cmdAppear_MouseUp = nullptr;
    Handler tmr2_Timer = nullptr;
    Handler EndPeek = nullptr;

    // engine/answers.cpp
    Handler cmdAns_Click = nullptr;
    Handler txtKotae_Change = nullptr;
    Handler txtSeikai_Change = nullptr;
    Handler cmdDou_Click = nullptr;

    // engine/verdict.cpp
    Handler ShowVerdict = nullptr;

    // engine/flash.cpp
    Handler cmdKei_Click = nullptr;
    Handler ShowFlashVerdict = nullptr;

    // sources/pools.cpp
    Handler SetBuiltinWords = nullptr;
    // The number of pool entries a picture or word trial may draw from.
    int16_t (*DrawRange)(const Game& g) = nullptr;

    // sources/word_list.cpp
    Handler chk1_Click = nullptr;

    // sources/picture_folder.cpp
    Handler chk2_Click = nullptr;

    // sources/chooser.cpp
    Handler cmdPath_Click = nullptr;

    // results/results_handlers.cpp
    Handler cmdItiran_Click = nullptr;
    Handler frm2_Form_Load = nullptr;
    Handler frm2_Form_Resize = nullptr;
    Handler cmdTxet_Click = nullptr;
    Handler cmdCopy_Click = nullptr;
    Handler cmdCler_Click = nullptr;
    Handler cmdTojir_Click = nullptr;

    // sources/builtin_pictures.cpp
    // Puts the 100 built-in pictures, embedded in the program, into img2(0..99).
    Handler LoadBuiltinPictures = nullptr;
};

// game/wiring.cpp: binds each window's events to the index, once per window.
void wireMainWindow(Game& g);
void wireResultsWindow(Game& g);

} // namespace hn
