#pragma once
// The trial's handlers: start-up, trial start, presentation, answers, verdicts and flash arithmetic.
// The model binds them to the windows' events (model/wiring.cpp); another
// handler folder reaches the few it needs through game/procedures.h.

#include <cstdint>

namespace hn {

class Game;

// engine/startup.cpp
void Form_Load(Game& g);

// engine/trial_start.cpp
void cmdStart_Click(Game& g);

// engine/presentation.cpp
void tmr1_Timer(Game& g);
void cmdAppear_MouseDown(Game& g, int button);
void cmdAppear_MouseUp(Game& g, int button);
void tmr2_Timer(Game& g);
void EndPeek(Game& g);

// engine/answers.cpp
void cmdAns_Click(Game& g);
void txtKotae_Change(Game& g);
void txtSeikai_Change(Game& g);
void cmdDou_Click(Game& g);

// engine/verdict.cpp
void ShowVerdict(Game& g);

// engine/flash.cpp
void cmdKei_Click(Game& g);
void ShowFlashVerdict(Game& g);
// Writes the correct total into lblfra6seikai once the answer is judged.
void ShowFlashTotal(Game& g);

} // namespace hn
