#pragma once
// The main window as the player first sees it: every control with the values
// it has when the window is created, before Form_Load runs.

#include "forms/controls.h"

namespace hn {

// The Japanese Gothic face every named font of the windows asks for.
inline const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

// What a trial shows, in the order of the mode buttons opt2(0..2).
enum class Mode { Words = 0, Pictures = 1, Numbers = 2 };

struct MainWindow : Form {
    explicit MainWindow(Desktop& desktop);

    // The mode button of a mode, and whether it is the selected one.
    OptionButton& modeButton(Mode mode) { return opt2[static_cast<int>(mode)]; }
    bool inMode(Mode mode) const { return opt2[static_cast<int>(mode)].value(); }

    // Direct children of the window, front to back.
    Frame fra7{"fra7"};
    Frame fra6{"fra6"};
    Frame fra5{"fra5"};
    Frame fra4{"fra4"};
    TimerControl tmr2{"tmr2"};
    TimerControl tmr1{"tmr1"};
    Frame fra1{"fra1"};
    Frame fra2{"fra2"};
    ControlArray<Image> img2{"img2", 100};

    // Settings panel fra1.
    CheckBox chk2{"chk2"};
    CommandButton cmdKei{"cmdKei"};
    CheckBox chk1{"chk1"};
    CommandButton cmdDou{"cmdDou"};
    CommandButton cmdAppear{"cmdAppear"};
    Frame fra3{"fra3"};
    CommandButton cmdClear{"cmdClear"};
    CommandButton cmdItiran{"cmdItiran"};
    ControlArray<OptionButton> opt1{"opt1", 3};
    CommandButton cmdLin{"cmdLin"};
    CommandButton cmdAns{"cmdAns"};
    CommandButton cmdMojicolr{"cmdMojicolr"};
    CommandButton cmdHaicolr{"cmdHaicolr"};
    HScrollBar hsclKosu{"hsclKosu"};
    HScrollBar hsclTime{"hsclTime"};
    CommandButton cmdEnd{"cmdEnd"};
    CommandButton cmdStart{"cmdStart"};
    Label lblfrKosu{"lblfrKosu"};
    Label lblfrTime{"lblfrTime"};

    // Mode buttons in fra3.
    ControlArray<OptionButton> opt2{"opt2", 3};

    // The board fra2, front to back.
    Image img0{"img0"};
    Label lbl0{"lbl0"};
    ControlArray<Line> Line1{"Line1", 8};
    ControlArray<Label> lblBan{"lblBan", 9};
    ControlArray<Label> lblKotae{"lblKotae", 9};
    ControlArray<Label> lblSu{"lblSu", 9};
    ControlArray<Image> img1{"img1", 9};
    Label lblKekka{"lblKekka"};
    Label lblMsg1{"lblMsg1"};

    // Self-scoring panel fra4; txtMei(0..2) live in fra4, fra5 and fra6.
    ControlArray<TextBox> txtMei{"txtMei", 3};
    TextBox txtSeikai{"txtSeikai"};
    Label lblSeikai2{"lblSeikai2"};
    Label lblSeikai1{"lblSeikai1"};

    // Number-answer panel fra5.
    TextBox txtKotae{"txtKotae"};
    Label lblHank{"lblHank"};

    // Flash-arithmetic panel fra6.
    TextBox txtfra8kei{"txtfra8kei"};
    Label lblfra6eqr{"lblfra6eqr"};
    Label lblfr6hantei{"lblfr6hantei"};
    Label lblfra6seikai{"lblfra6seikai"};
    Label lblfra6sei{"lblfra6sei"};

    // Source-folder panel fra7.
    CommandButton cmdPath{"cmdPath"};
    TextBox txtPath{"txtPath"};
    ControlArray<Image> img3{"img3", 100};
};

}  // namespace hn
