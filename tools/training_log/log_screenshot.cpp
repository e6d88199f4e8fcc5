// hoshinagi-log-screenshot LOG NOW ZONE OUT.png: the 練習記録 window over the
// log at LOG, as it stands at NOW (UTC, ISO 8601) in the time zone ZONE,
// drawn on Qt's offscreen platform and saved as a picture for the README.

#include "forms/virtual_clock.h"
#include "game/game.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/log_window/training_log_window.h"
#include "platform/controls/units.h"
#include "training_log/sqlite_log_store.h"
#include "training_log/trial_log.h"
#include "training_log/utc_time.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s LOG NOW ZONE OUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    hn::ui::installFonts();
    const auto now = hn::training::parseIsoUtc(QString::fromUtf8(argv[2]));
    const QTimeZone zone{QByteArray(argv[3])};
    if (!now || !zone.isValid()) {
        std::fprintf(stderr, "error: bad time or zone\n");
        return 2;
    }
    hn::VirtualClock clock;
    hn::CommonServices common;
    hn::Game game(common.services(clock), hn::wiring());
    hn::training::TrainingLog log(game);
    auto opened = hn::training::SqliteLogStore::open(QString::fromLocal8Bit(argv[1]));
    log.attach(std::move(opened.store), opened.opening);

    hn::ui::TrainingLogWindow::Sources sources;
    sources.log = &log;
    sources.nowUtcMs = [at = *now] { return at; };
    sources.zone = zone;
    hn::ui::TrainingLogWindow window(sources);
    window.refresh();
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "error: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
