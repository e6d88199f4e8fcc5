#include "platform/services/picture_loader_binding.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <memory>

namespace hn::ui {

namespace {

// A busy cursor says "wait" well enough for a moment; past a second the
// player is owed how far the load has got and a way out of it.
class LoadProgress {
public:
    explicit LoadProgress(std::function<QWidget*()> window) : window_(std::move(window)) {}

    void begin()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
        clock_.start();
    }
    void end()
    {
        delete dialog_;
        if (cursorSet_) QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    bool report(int done, int total)
    {
        if (!dialog_ && clock_.elapsed() < kQuietMs) return true;
        if (!dialog_) {
            dialog_ = new QProgressDialog(QStringLiteral("絵を読み込んでいます…"), QStringLiteral("やめる"), 0, total,
                                          window_ ? window_() : nullptr);
            dialog_->setWindowTitle(QStringLiteral("絵のホルダ"));
            // Nothing else takes input meanwhile: the click that started the
            // load is still being handled.
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
            dialog_->setAutoClose(false);
            dialog_->setAutoReset(false);
            // The cancel button has to be found with a pointer that says so.
            QApplication::restoreOverrideCursor();
            cursorSet_ = false;
        }
        // A modal progress window handles the pending events in setValue.
        dialog_->setValue(done);
        return !dialog_->wasCanceled();
    }

private:
    static constexpr qint64 kQuietMs = 1000;
    std::function<QWidget*()> window_;
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    bool cursorSet_ = false;
};

} // namespace

void bindPictureLoader(ImageFileLoader& loader, std::function<QWidget*()> window)
{
    loader.pixelRatio = [window] {
        QWidget* w = window ? window() : nullptr;
        return w ? w->devicePixelRatioF() : qApp->devicePixelRatio();
    };
    auto progress = std::make_shared<LoadProgress>(window);
    loader.busy = [progress](bool busy) { busy ? progress->begin() : progress->end(); };
    loader.progress = [progress](int done, int total) { return progress->report(done, total); };
    // Only the program itself shares the desktop's cache.
    if (const QString root = ThumbnailCache::sharedRoot(); !root.isEmpty()) loader.thumbnails.emplace(root);
}

} // namespace hn::ui
