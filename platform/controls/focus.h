#pragma once
// The keyboard focus is the model's: Qt's focus follows it (see Screen), and
// when Qt moves the focus on its own, by a click or the Tab key, the model
// is told, so the two always agree.

#include "platform/controls/adapter.h"

namespace hn::ui {

// Qt gave the adapter's widget the focus. Ignored while Qt only echoes the model.
void reportFocus(Adapter& a);

} // namespace hn::ui
