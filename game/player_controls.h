#pragma once
// The main window as the additions beside it see it (menus, remembered
// settings, adaptive training, generated numbers, the on-screen time meter):
// its controls named for what they are to the player. Inside the game's own
// handlers the window's definition names are the right ones; outside it,
// these say what a line does without a look at the definition.

#include "game/main_window.h"

#include <array>

namespace hn {

// A view, copied freely; its accessors hand out the window's own controls.
class PlayerControls {
public:
    explicit PlayerControls(MainWindow& window) : f(window) {}

    // The settings panel's buttons.
    CommandButton& startButton() const { return f.cmdStart; } // 始める
    CommandButton& checkButton() const { return f.cmdAns; }   // 答合せ
    CommandButton& peekButton() const { return f.cmdAppear; } // 現, held to see the digits again
    CommandButton& listButton() const { return f.cmdItiran; } // 一覧
    CommandButton& endButton() const { return f.cmdEnd; }     // 終る
    CommandButton& linesButton() const { return f.cmdLin; }   // the board's frame lines on or off
    CommandButton& textColourButton() const { return f.cmdMojicolr; }
    CommandButton& backgroundColourButton() const { return f.cmdHaicolr; }

    // What the next trial shows, how many and for how long.
    OptionButton& modeButton(Mode mode) const { return f.modeButton(mode); }
    ControlArray<OptionButton>& modeButtons() const { return f.opt2; }
    bool inMode(Mode mode) const { return f.inMode(mode); }
    ControlArray<OptionButton>& sizeButtons() const { return f.opt1; } // 小, 中, 大
    HScrollBar& countBar() const { return f.hsclKosu; }
    HScrollBar& timeBar() const { return f.hsclTime; }
    // Its caption shows the chosen text colour.
    Label& countCaption() const { return f.lblfrKosu; }

    // The box the digits are typed into in number mode.
    TextBox& numberAnswerBox() const { return f.txtKotae; }

    // The player's own words and pictures, and where they are read from.
    CheckBox& ownWordsBox() const { return f.chk1; }
    CheckBox& ownPicturesBox() const { return f.chk2; }
    TextBox& sourcePath() const { return f.txtPath; }
    // The player's name, one box in each answer panel.
    ControlArray<TextBox>& nameBoxes() const { return f.txtMei; }

    // The panels: the settings panel at the window's right edge; the board
    // with the answer panels the layout places around it (self-score, number
    // answer, flash), which keep to the middle; and the source-folder panel,
    // which opens below them all after a failed load.
    Frame& settingsPanel() const { return f.fra1; }
    std::array<Frame*, 4> boardAndItsPanels() const { return {&f.fra2, &f.fra4, &f.fra5, &f.fra6}; }
    Frame& sourcePanel() const { return f.fra7; }

    // The board and what a trial shows on it.
    Frame& board() const { return f.fra2; }
    Image& pictureDisplay() const { return f.img0; }
    Label& wordDisplay() const { return f.lbl0; }
    ControlArray<Label>& digitCells() const { return f.lblSu; }
    Label& question() const { return f.lblMsg1; }
    // The cells that hold a word trial's words and a picture trial's pictures, in the order shown.
    ControlArray<Label>& wordCells() const { return f.lblKotae; }
    ControlArray<Image>& pictureCells() const { return f.img1; }
    // The pools a picture trial draws from: the built-in pictures and the player's folder.
    ControlArray<Image>& builtinPictures() const { return f.img2; }
    ControlArray<Image>& ownPictures() const { return f.img3; }

    // The answer panels: the self-score (its box takes how many were
    // remembered) and the flash-arithmetic total.
    Frame& selfScorePanel() const { return f.fra4; }
    TextBox& selfScoreBox() const { return f.txtSeikai; }
    Frame& flashPanel() const { return f.fra6; }

    MainWindow& window() const { return f; }

private:
    MainWindow& f;
};

} // namespace hn
