#pragma once
// Binds the settings menu's entries for adaptive training and for the
// generated flash numbers to the logic behind them. The menu bar owns the
// actions; this only connects them.

#include "adaptive/adaptive_training.h"
#include "drills/generated_numbers.h"

#include <functional>

class QWidget;

namespace hn::ui {

class MenuBar;

// 自動で難しさを調整 switches adaptive training on and off; 数字を自動で
// 作る… opens the generated numbers' dialog, modal to the window `parent` gives.
void bindTrainingActions(MenuBar& menus, AdaptiveTraining& training, GeneratedNumbers& source,
                         std::function<QWidget*()> parent = {});

class GameWindow;

// While adaptive training is on, the line below the game shows its level and
// what moves it, and a short note each time it moves.
void showAdaptiveLevel(GameWindow& frame, AdaptiveTraining& training);

} // namespace hn::ui
