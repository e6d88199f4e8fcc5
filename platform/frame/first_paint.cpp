/*
 * Installs a one-use, application-wide event filter that waits for the first paint event of any
 * top-level widget, then removes itself, queues the work and deletes itself.
 */
#include "platform/frame/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace hn::ui {

namespace {

class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> work) : work_(std::move(work)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so that the paint itself finishes first.
            QTimer::singleShot(0, QCoreApplication::instance(), std::move(work_));
            deleteLater();
        }
        // Returning false lets every event, that paint included, go on to its widget.
        return false;
    }

private:
    std::function<void()> work_;
};

} // namespace

void afterFirstPaint(std::function<void()> work)
{
    QCoreApplication::instance()->installEventFilter(new FirstPaint(std::move(work)));
}

} // namespace hn::ui
