#pragma once
// The game with its real windows, put together as the program's main() does,
// for benchmarks that drive it from inside the process. The timer service is
// handed in, so that a benchmark can run the real Qt timers or a virtual clock.
// Dialogs and the clipboard are never opened by a benchmark and stay out.

#include "game/game.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/frame/game_screen.h"
#include "platform/services/heap.h"
#include "platform/frame/screen.h"

#include <QWidget>

#include <memory>

namespace bench {

class Program {
public:
    explicit Program(hn::TimerService& timers)
        : game_((hn::ui::keepLargeBlocksApart(), services(timers)), hn::wiring()), screen_(game_.windows.desktop)
    {
        hn::ui::returnFreedPagesAfterEachTrial(game_);
        hn::ui::showGame(game_, screen_);
        game_.start();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    hn::Game& game() { return game_; }
    hn::MainWindow& f() { return game_.windows.main; }
    // The real widget that draws a control: its own, or its container's
    // surface for a lightweight control (label, image, line).
    QWidget* drawnBy(const hn::Control& c) const
    {
        hn::ui::FormWindow* window = screen_.window(*c.form());
        if (QWidget* own = window->widgetFor(c)) return own;
        const hn::Control* container = c.container();
        if (!container || container == c.form()) return window;
        return window->widgetFor(*container);
    }

private:
    hn::Services services(hn::TimerService& timers)
    {
        hn::Services svc = common_.services(timers);
        svc.quit = [] {};
        return svc;
    }

    hn::CommonServices common_;
    hn::Game game_;
    hn::ui::Screen screen_;
};

} // namespace bench
