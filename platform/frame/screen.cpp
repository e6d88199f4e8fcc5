#include "platform/frame/screen.h"

#include <QApplication>
#include <QScreen>

#include <cmath>

namespace hn::ui {

namespace {

// The widget classes a platform theme may give fonts of their own, which the
// application's font does not reach.
constexpr const char* kThemedClasses[] = {
    "QMenuBar",  "QMenu",        "QMessageBox", "QLabel",    "QTipLabel", "QStatusBar", "QPushButton",
    "QCheckBox", "QRadioButton", "QToolButton", "QComboBox", "QGroupBox", "QTabBar",    "QHeaderView",
    "QAbstractItemView", "QListView", "QLineEdit", "QTextEdit", "QAbstractSpinBox", "QDockWidget",
};

QFont zoomed(QFont font, double zoom)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    else
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * zoom)));
    return font;
}

void zoomWindow(FormWindow& window, double zoom)
{
    ModelSync sync;
    window.setZoom(zoom);
    window.resize(window.clientSize());
}

} // namespace

Screen::Screen(Desktop& desktop) : desktop_(desktop)
{
    desktop_.focusObserver = [this](Control* c) { focusMoved(c); };
    desktop_.activateObserver = [this](Form& f) { activated(f); };
}

Screen::~Screen()
{
    desktop_.focusObserver = nullptr;
    desktop_.activateObserver = nullptr;
    for (auto& [form, window] : windows_) {
        window->detachAll();
        // A window set in a frame of the Qt side's own goes with its frame.
        delete window->window();
    }
}

FormWindow& Screen::bind(Form& form)
{
    unbind(form);
    auto* window = new FormWindow(form);
    window->closeRequested = [this, &form] {
        if (closeRequested) closeRequested(form);
    };
    windows_[&form] = window;
    if (zoom_ != 1.0) zoomWindow(*window, zoom_);
    return *window;
}

void Screen::unbind(Form& form)
{
    const auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    FormWindow* window = it->second;
    windows_.erase(it);
    window->detachAll();
    // Qt moves the focus and the activation elsewhere as the window goes; the
    // model settles those itself when the form is destroyed.
    ModelSync sync;
    QWidget* frame = window->window();
    frame->hide();
    // The window may be in the middle of its own event (its close box, a click
    // on one of its buttons).
    frame->deleteLater();
}

FormWindow* Screen::window(const Form& form) const
{
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second;
}

QWidget* Screen::widget(const Control& c) const
{
    const FormWindow* w = c.form() ? window(*c.form()) : nullptr;
    return w ? w->widgetFor(c) : nullptr;
}

void placeOnScreen(QWidget& window, QSize preferred, const QWidget* near)
{
    const QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(preferred);
        return;
    }
    const QRect room = screen->availableGeometry();
    // A window not yet shown knows nothing of its frame; a window manager's
    // title bar and borders are rarely more than this.
    const QSize decoration = window.isVisible() ? window.frameGeometry().size() - window.size() : QSize(16, 40);
    const QSize size = preferred.boundedTo(room.size() - decoration).expandedTo(window.minimumSize());
    window.resize(size);
    QRect frame(QPoint(), size + decoration);
    frame.moveCenter(room.center());
    frame.moveTopLeft(QPoint(std::max(room.left(), frame.left()), std::max(room.top(), frame.top())));
    window.move(frame.topLeft());
}

void Screen::setZoom(double zoom)
{
    if (zoom == zoom_) return;
    zoom_ = zoom;
    if (unzoomedFonts_.empty()) {
        unzoomedFonts_.emplace_back(nullptr, QApplication::font());
        for (const char* name : kThemedClasses)
            if (QApplication::font(name) != QApplication::font()) unzoomedFonts_.emplace_back(name, QApplication::font(name));
    }
    for (const auto& [name, font] : unzoomedFonts_)
        QApplication::setFont(zoomed(font, zoom), name);
    // The widgets hear of the new font through posted events; the frames
    // measure their menu bars right after this, with the new font.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
    for (auto& [form, window] : windows_)
        if (window->isWindow()) zoomWindow(*window, zoom);
}

void Screen::focusMoved(Control* c)
{
    ModelSync sync;
    if (c) {
        if (QWidget* w = widget(*c)) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // No control has the focus: the active window keeps the keyboard itself.
    Form* active = desktop_.activeForm();
    FormWindow* w = active ? window(*active) : nullptr;
    if (!w) return;
    if (QWidget* focused = w->focusWidget(); focused && focused != w) focused->clearFocus();
}

void Screen::activated(Form& form)
{
    ModelSync sync;
    FormWindow* w = window(form);
    if (!w || !w->isVisible()) return;
    w->window()->raise();
    w->activateWindow();
}

} // namespace hn::ui
