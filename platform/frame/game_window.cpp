#include "platform/frame/game_window.h"

#include "platform/controls/units.h"
#include "platform/controls/window_system.h"
#include "preferences/zoom_steps.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

#include <cmath>

namespace hn::ui {

// The central area of the frame. It paints what the client area leaves
// free in full screen, in the colour of the window the game defines.
class Stage : public QWidget {
public:
    Stage(QWidget* parent, FormWindow& client, std::function<void()> resized)
        : QWidget(parent), client_(client), resized_(std::move(resized))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(),
                   client_.attached() ? toQColor(client_.control().backColor()) : palette().color(QPalette::Window));
    }
    void resizeEvent(QResizeEvent*) override { resized_(); }

private:
    FormWindow& client_;
    std::function<void()> resized_;
};

GameWindow::GameWindow(FormWindow& client) : client_(client)
{
    ModelSync sync;
    stage_ = new Stage(this, client_, [this] { fitClient(); });
    setCentralWidget(stage_);
    menus_ = new MenuBar(*menuBar(), *this);
    client_.setParent(stage_);
    client_.clientSizeWanted = [this](QSize size) { resizeToClient(size); };
    // What the client applied to itself as a window of its own now belongs to this frame.
    client_.applyAll();
    client_.show();
}

void GameWindow::resizeToClient(QSize client)
{
    if (fullScreen_) {
        fitClient();
        return;
    }
    // What Qt reports while the frame follows the model is no news to the model.
    ModelSync sync;
    resize(client.width(), client.height() + chromeHeight());
    // A window not yet shown gets no resize event before it is.
    if (!isVisible()) stage_->resize(client);
    fitClient();
}

void GameWindow::fitClient()
{
    if (!client_.attached()) return;
    if (!fullScreen_) {
        client_.setGeometry(stage_->rect());
        return;
    }
    ModelSync sync;
    const double zoom = zoomOf(client_.control());
    const QSizeF unzoomed = QSizeF(client_.clientSize()) / zoom;
    client_.setZoom(preferences::fittingZoom(unzoomed, stage_->size()));
    QRect place(QPoint(), client_.clientSize());
    place.moveCenter(stage_->rect().center());
    client_.setGeometry(place);
    stage_->update();
}

void GameWindow::setZoom(int percent)
{
    zoom_ = percent;
    if (fullScreen_) return;
    ModelSync sync;
    client_.setZoom(percent / 100.0);
    resizeToClient(client_.clientSize());
    keepOnScreen();
}

void GameWindow::keepOnScreen()
{
    const QScreen* screen = this->screen();
    if (!screen || !isVisible() || windowSystemPlacesWindows()) return;
    // The frame as it is about to be: the window manager may not have caught up.
    const QSize decoration = frameGeometry().size() - geometry().size();
    QRect frame(frameGeometry().topLeft(), size() + decoration);
    const QRect room = screen->availableGeometry();
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveTop(std::max(frame.top(), room.top()));
    if (frame.topLeft() != frameGeometry().topLeft()) move(frame.topLeft());
}

int GameWindow::largestZoom() const
{
    const QScreen* screen = this->screen();
    if (!screen || !client_.attached()) return preferences::kLargestZoom;
    const QSize decoration = frameGeometry().size() - geometry().size();
    const QSizeF room = QSizeF(screen->availableGeometry().size() - decoration - QSize(0, chromeHeight()));
    const QSizeF unzoomed = QSizeF(client_.clientSize()) / zoomOf(client_.control());
    const int fitting = static_cast<int>(std::floor(preferences::fittingZoom(unzoomed, room) * 100.0 + 1e-6));
    return std::max(preferences::kSmallestZoom, fitting);
}

void GameWindow::setFullScreen(bool on)
{
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (on) {
        windowed_ = geometry();
        menuBar()->hide();
        if (status_) statusBar()->hide();
        showFullScreen();
        // Without a window manager to honour the request, the window takes
        // the screen itself; a Wayland compositor sizes it, and would not
        // hear of a size of the program's own.
        if (!windowSystemPlacesWindows())
            if (const QScreen* screen = this->screen()) setGeometry(screen->geometry());
        fitClient();
        return;
    }
    ModelSync sync;
    // Normal first: a frame resized while in full screen forgets that it is
    // in it, and would never ask the window system to leave.
    showNormal();
    client_.setZoom(zoom_ / 100.0);
    menuBar()->show();
    if (status_ && !status_->text().isEmpty()) statusBar()->show();
    if (!windowSystemPlacesWindows()) setGeometry(windowed_);
    resizeToClient(client_.clientSize());
}

int GameWindow::chromeHeight() const
{
    int height = menuBar()->isHidden() ? 0 : menuBar()->sizeHint().height();
    if (status_ && !statusBar()->isHidden()) height += statusBar()->sizeHint().height();
    return height;
}

void GameWindow::setStatusText(const QString& text)
{
    if (!status_) {
        if (text.isEmpty()) return;
        status_ = new QLabel;
        statusBar()->addPermanentWidget(status_);
        statusBar()->setSizeGripEnabled(false);
        statusBar()->hide();
    }
    status_->setText(text);
    const bool show = !text.isEmpty() && !fullScreen_;
    if (show == !statusBar()->isHidden()) return;
    ModelSync sync;
    statusBar()->setVisible(show);
    resizeToClient(client_.clientSize());
}

QString GameWindow::statusText() const
{
    return status_ ? status_->text() : QString();
}

void GameWindow::showNote(const QString& note)
{
    if (status_ && !statusBar()->isHidden()) statusBar()->showMessage(note, 4000);
}

void GameWindow::closeEvent(QCloseEvent* e)
{
    // The window goes only when the game unloads its form.
    e->ignore();
    if (client_.attached() && client_.closeRequested) client_.closeRequested();
}

void GameWindow::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) client_.activated();
}

} // namespace hn::ui
