/*
 * Zoom steps kept in one sorted table: a binary search finds the step above or below a zoom, and a
 * nearest-distance search snaps values read back.
 */
#include "preferences/zoom_steps.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace hn::preferences {

namespace {

constexpr std::array<int, 9> kSteps = {100, 125, 150, 175, 200, 225, 250, 275, 300};

} // namespace

int zoomedIn(int percent, int limit)
{
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return next != kSteps.end() && *next <= limit ? *next : percent;
}

int zoomedOut(int percent)
{
    const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    // lower_bound finds the first step not below `percent`, so the one before it is the next lower
    // step: 130 finds 150 and gives 125.
    return next == kSteps.begin() ? kSmallestZoom : *(next - 1);
}

int nearestStep(int percent)
{
    if (percent < kSmallestZoom || percent > kLargestZoom) return kSmallestZoom;
    return *std::min_element(kSteps.begin(), kSteps.end(),
                             [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
}

double fittingZoom(QSizeF client, QSizeF screen)
{
    if (client.isEmpty() || screen.isEmpty()) return 1.0;
    return std::min(screen.width() / client.width(), screen.height() / client.height());
}

} // namespace hn::preferences
