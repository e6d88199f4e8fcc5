#pragma once
// The public variables of the main window that every handler shares.

#include <QString>

#include <cstdint>

namespace hn {

struct TestState {
    int16_t b = 0;         // cell index of every pass over the cells
    int16_t k = 0;         // item count of a trial, 1 to 9
    int16_t t = 0;         // display time in milliseconds
    int16_t tk = 0;        // elapsed display time of a number-mode presentation
    int16_t t2 = 0;        // peek time of the current trial
    int16_t aka = 0;       // wrong items of the current trial
    int16_t orjlst1 = 0;   // words in the loaded word list
    int16_t orjlst2 = 0;   // pictures loaded from the picture folder
    int16_t suji = 0;      // drawn words that are numbers
    float yoko = 0;        // pitch of the board's grid, in twips
    QString Kotae;         // digits typed into txtKotae
    QString seiseki;       // score record of the last finished trial
    QString Itiran;        // the score list
    QString mumei;         // player name in score records
    double fra6kei = 0;    // correct total of flash arithmetic
    int32_t Mojicolr = 0;  // text colour chosen by the player
    int32_t Haicolr = 0;   // background colour chosen by the player
    bool Swithlst = false; // a loaded word list or picture folder is in use
    int16_t ban = 0;       // number of the last score record
};

// Values that single handlers keep between their calls.
struct HandlerMemory {
    int16_t hyoji = 0;   // presentation tick: index of the next item to show
    bool owari = false;  // presentation tick: the display time is up
    bool ugoki = false;  // cmdDou_Click
    bool anzan = false;  // cmdKei_Click: flash arithmetic is on
    bool senkesi = false; // cmdLin_Click: the lines and the border are off
    int32_t cmndlg1Color = 0; // the colour dialog both colour buttons share: the colour it returned last
    QString CommonDialog1FileName; // the open-file dialog of cmdPath_Click: the last file chosen in it
};

}  // namespace hn
