#include "preferences/window_fit.h"

#include "game/game.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace hn::preferences {

namespace {

// The space left between the board's column and the settings panel.
constexpr double kGapTwips = 120;

QRectF rectOf(const Control& c)
{
    return QRectF(c.left(), c.top(), c.width(), c.height());
}

} // namespace

QSizeF growthToShowEverything(const PlayerControls& controls, QSizeF border)
{
    const Form& window = controls.window();
    const double clientWidth = window.width() - border.width();
    const double clientHeight = window.height() - border.height();
    const QRectF settings = rectOf(controls.settingsPanel());

    // Growing the window by d moves a centred panel by d / 2 and the settings
    // panel by d across, and every panel by d / 2 down, so each condition
    // below is one bound on d.
    double width = 0;
    double height = 0;
    const auto upright = [&](const QRectF& r) {
        height = std::max({height, -2 * r.top(), 2 * (r.bottom() - clientHeight)});
    };
    // The settings panel keeps to the right edge: only its top and bottom can
    // leave the window, never its sides.
    upright(settings);
    const auto centred = [&](const QRectF& r) {
        upright(r);
        width = std::max({width, -2 * r.left(), 2 * (r.right() - clientWidth)});
    };
    centred(rectOf(controls.sourcePanel()));
    for (Frame* panel : controls.boardAndItsPanels()) {
        const QRectF r = rectOf(*panel);
        centred(r);
        // Panels side by side with the settings panel must end left of it;
        // their heights keep their places relative to it as the window grows.
        // The source-folder panel is left out: it opens over the others
        // after a failed load, in every window the game defines.
        if (r.bottom() > settings.top() && r.top() < settings.bottom())
            width = std::max(width, 2 * (r.right() + kGapTwips - settings.left()));
    }
    return QSizeF(std::ceil(width), std::ceil(height));
}

bool growToShowEverything(Game& game, QSizeF border)
{
    const QSizeF growth = growthToShowEverything(game.controls(), border);
    if (growth.isNull()) return false;
    Form& window = game.controls().window();
    window.resize(static_cast<float>(window.width() + growth.width()),
                  static_cast<float>(window.height() + growth.height()));
    return true;
}

} // namespace hn::preferences
