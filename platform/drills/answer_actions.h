#pragma once
// Binds 設定 → 答え方 to the answers the program checks.

#include "drills/checked_answers.h"

namespace hn::ui {

class MenuBar;

// Ticks the entry of the method in use and switches to the one chosen.
void bindAnswerMethods(MenuBar& menus, CheckedAnswers& answers);

} // namespace hn::ui
