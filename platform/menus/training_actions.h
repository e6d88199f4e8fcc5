#pragma once
// Binds the settings menu's entries for adaptive training and for the
// generated flash numbers to the logic behind them. The menu bar owns the
// actions; this only connects them.

#include "adaptive/adaptive_training.h"
#include "drills/generated_numbers.h"

#include <functional>

class QAction;
class QWidget;

namespace hn::ui {

// `adaptive` becomes a checkable entry that switches adaptive training on and
// off; `numbers` opens the generated numbers' dialog, modal to the window
// `parent` gives. Either action may be null.
void bindTrainingActions(QAction* adaptive, AdaptiveTraining& training, QAction* numbers, GeneratedNumbers& source,
                         std::function<QWidget*()> parent = {});

} // namespace hn::ui
