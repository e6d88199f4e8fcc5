#pragma once
// The colour dialog both colour buttons share, over Qt's colour dialog.

#include "game/services.h"

#include <functional>

class QWidget;

namespace hn::ui {

class QtColourDialog : public ColourDialog {
public:
    // Opens modal to the window `parent` gives (none when unset), on
    // `initial`; yields the chosen colour as an RGB value, or nullopt when the
    // player cancels. Qt's own event loop runs meanwhile, so timers go on.
    std::optional<int32_t> choose(int32_t initial) override;

    std::function<QWidget*()> parent;
};

}  // namespace hn::ui
