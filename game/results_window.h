#pragma once
// The results window as created by its first showing.

#include "forms/controls.h"

namespace hn {

struct ResultsWindow : Form {
    explicit ResultsWindow(Desktop& desktop);

    Frame fra3{"fra3"};
    CommandButton cmdTxet{"cmdTxet"};
    CommandButton cmdCopy{"cmdCopy"};
    CommandButton cmdCler{"cmdCler"};
    CommandButton cmdTojir{"cmdTojir"};
    TextBox txt2{"txt2"};

    // The screen position of the client area in twips, from the window's definition.
    float screenLeft = 1320;
    float screenTop = 2016;
};

}  // namespace hn
