// bench_drill [--drills N]: how exactly the flash-arithmetic drill puts each
// number on the screen at the frame it is due on.
//
// The drill runs in its real window on Qt's offscreen platform, with the
// program's own frame clock. Each number's onset is due on a whole frame
// after the drill's start; the error is the moment the number was drawn (the
// window's repaint done) less that due time, on the same monotonic clock.
// Two settings are timed: a quick drill whose numbers last a few frames, and
// a slow one that leaves the timer long waits between numbers.

#include "bench/bench_common.h"
#include "bench/drill_rig.h"

#include "platform/controls/units.h"

#include <QApplication>

#include <cstring>

namespace {

std::string triple(const std::vector<double>& errors)
{
    return bench::format("%.3f / %.3f / %.3f", bench::median(errors), bench::percentile(errors, 99),
                         bench::maximum(errors));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int drills = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--drills") == 0) drills = std::max(1, std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    hn::ui::installFonts();

    bench::DrillRig rig;
    hn::FlashDrill& drill = rig.drill;
    hn::ui::ScreenFrameClock& clock = rig.clock;

    std::vector<double> errors;
    rig.window.numberDrawn = [&] { errors.push_back(clock.nowMs() - drill.onsetDueMs()); };
    std::vector<double> woken;
    drill.cue = [&](hn::Cue cue, double) {
        if (cue == hn::Cue::Tick) woken.push_back(clock.nowMs() - drill.onsetDueMs());
    };

    for (const bench::DrillSetting& s : bench::kDrillSettings) {
        errors.clear();
        woken.clear();
        for (int i = 0; i < drills; ++i) {
            rig.playUntilAnswering(s.settings);
            drill.answer(QStringLiteral("0"));
        }
        std::fprintf(stderr, "%s: %zu onsets at %.1f Hz\n", s.name, errors.size(), clock.frameHz());
        bench::row(std::string("drill onset on its frame, ") + s.name + " (error ms, median / p99 / max)",
                   triple(errors), "median <= 0.2", "-", "-");
        bench::row("  of which the wake-up to the number's turn", triple(woken), "-", "-", "-");
    }
    return 0;
}
