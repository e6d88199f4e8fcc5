/*
 * Passes a focus gain from Qt to the model, unless the model caused it.
 */
#include "platform/controls/focus.h"

namespace hn::ui {

void reportFocus(Adapter& a)
{
    if (ModelSync::active() || !a.attached()) return;
    a.control().setFocus();
}

} // namespace hn::ui
