// Loaded into a program with LD_PRELOAD by bench_startup. It notes the moment
// the program makes its QApplication, the moment its first window has finished
// its first paint, and the program's resident memory a moment later, writes
// them to the file named by HN_STARTUP_PROBE_OUT ("<painted ns> <KiB>
// <application ns>", monotonic clock) and ends the program. The
// program itself is not changed, so the game and the floor program are
// measured the same way.

#include "bench/bench_common.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// The resident memory is read once the program has settled after its first frame.
constexpr int kSettleMs = 500;

class Probe : public QObject {
public:
    explicit Probe(QByteArray out) : out_(std::move(out)), applicationNs_(bench::monotonicNs()) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!seen_ && e->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // The window is painted first and its children right after, in the
            // same pass, and the frame is flushed before that pass returns. An
            // event posted now runs once the whole frame is done; posted at
            // high priority, it runs before anything the program queued for
            // after its first frame, which is no part of that frame.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return false;
    }

    void customEvent(QEvent*) override { firstFrame(); }

private:
    void firstFrame()
    {
        paintedNs_ = bench::monotonicNs();
        QTimer::singleShot(kSettleMs, this, [this] { report(); });
    }

    void report()
    {
        if (FILE* f = std::fopen(out_.constData(), "w")) {
            std::fprintf(f, "%lld %ld %lld\n", paintedNs_, bench::residentKiB(), applicationNs_);
            std::fclose(f);
        }
        // Nothing of the program's own shut-down is measured.
        _exit(0);
    }

    QByteArray out_;
    bool seen_ = false;
    long long applicationNs_;
    long long paintedNs_ = 0;
};

void install()
{
    const QByteArray out = qgetenv("HN_STARTUP_PROBE_OUT");
    if (out.isEmpty()) return;
    QCoreApplication::instance()->installEventFilter(new Probe(out));
}

[[maybe_unused]] const bool registered = (qAddPreRoutine(install), true);

} // namespace
