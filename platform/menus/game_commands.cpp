#include "platform/menus/game_commands.h"

#include "forms/player.h"
#include "platform/dialogs/help_windows.h"
#include "platform/services/key_state.h"
#include "platform/services/qt_timers.h"
#include "preferences/window_fit.h"
#include "preferences/zoom_steps.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace hn::ui {

GameCommands::GameCommands(Game& game, GameWindow& window) : QObject(&window), game_(game), window_(window)
{
    MenuBar& m = window.menus();
    const PlayerControls controls = game.controls();
    const auto clicks = [](Control& c) { return [&c](bool) { player::click(c); }; };
    MenuBar::connect(*m.start, clicks(controls.startButton()));
    MenuBar::connect(*m.check, clicks(controls.checkButton()));
    // Chosen from the menu, the peek is a click on its button: down and up at once.
    MenuBar::connect(*m.peek, clicks(controls.peekButton()));
    MenuBar::connect(*m.list, clicks(controls.listButton()));
    MenuBar::connect(*m.quit, clicks(controls.endButton()));
    MenuBar::connect(*m.enterChecks, [this](bool on) { enterChecks_ = on; });

    MenuBar::connect(*m.zoomIn, [this](bool) { zoomIn(); });
    MenuBar::connect(*m.zoomOut, [this](bool) { zoomOut(); });
    MenuBar::connect(*m.zoomReset, [this](bool) { setZoom(preferences::kSmallestZoom); });
    MenuBar::connect(*m.fullScreen, [this](bool on) {
        window_.setFullScreen(on);
        updateViewMenu();
    });
    // Escape leaves full screen too; outside it the key is nobody's.
    auto* leave = new QAction(&window);
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setEnabled(false);
    window.addAction(leave);
    connect(leave, &QAction::triggered, this, [this] {
        if (window_.inFullScreen()) window_.menus().fullScreen->trigger();
    });
    connect(m.fullScreen, &QAction::toggled, leave, &QAction::setEnabled);

    MenuBar::connect(*m.guide, [this](bool) { showGuide(window_); });
    MenuBar::connect(*m.about, [this](bool) { showAbout(window_); });

    updateViewMenu();
    qApp->installEventFilter(this);
    // The commands go with their window, which may go before the game does.
    game.events.sizeChosen.push_back([self = QPointer<GameCommands>(this)] {
        if (self) self->fitChosenSize();
    });
}

GameCommands::~GameCommands()
{
    qApp->removeEventFilter(this);
}

void GameCommands::zoomIn()
{
    setZoom(preferences::zoomedIn(window_.zoom(), window_.largestZoom()));
}

void GameCommands::zoomOut()
{
    setZoom(preferences::zoomedOut(window_.zoom()));
}

void GameCommands::setZoom(int percent)
{
    // A zoom kept from a larger screen comes down to what this one holds.
    const int largest = window_.largestZoom();
    while (percent > largest && percent > preferences::kSmallestZoom)
        percent = preferences::zoomedOut(percent);
    // The other windows and the application's font first, so that the menu
    // bar has its new height when the frame fits itself around the client.
    for (const auto& listener : zoomListeners_)
        listener(percent);
    window_.setZoom(percent);
    updateViewMenu();
}

void GameCommands::fitChosenSize()
{
    if (!preferences::growToShowEverything(game_, QSizeF(kFrameWidthTwips, kFrameHeightTwips))) return;
    // The grown window at the zoom it had may be more than the screen holds.
    setZoom(window_.zoom());
}

void GameCommands::onZoomChanged(std::function<void(int percent)> listener)
{
    zoomListeners_.push_back(std::move(listener));
}

void GameCommands::updateViewMenu()
{
    MenuBar& m = window_.menus();
    const bool windowed = !window_.inFullScreen();
    const int zoom = window_.zoom();
    m.zoomIn->setEnabled(windowed && preferences::zoomedIn(zoom, window_.largestZoom()) != zoom);
    m.zoomOut->setEnabled(windowed && zoom > preferences::kSmallestZoom);
    m.zoomReset->setEnabled(windowed && zoom != preferences::kSmallestZoom);
}

bool GameCommands::answersWithEnter(QObject* watched, const QKeyEvent& key) const
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!enter || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // The application sees the key on its way to the window and to the
    // widget; only the widget's delivery counts, and only in the game's window.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != &window_) return false;
    return game_.windows.desktop.focus() == &game_.controls().numberAnswerBox();
}

bool GameCommands::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type == QEvent::WindowDeactivate && watched == &window_) {
        // The key's release goes to whichever window has the keyboard then.
        peekUp();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (enterChecks_ && type == QEvent::KeyPress && answersWithEnter(watched, *key)) {
        // A player who typed every digit presses Enter to be done: that is
        // the answer button's click, and no line break reaches the box.
        player::click(game_.controls().checkButton());
        return true;
    }
    if (key->key() != MenuBar::kPeekKey || !watched->isWidgetType()) return false;
    if (static_cast<QWidget*>(watched)->window() != &window_) return false;
    // A held key repeats as further presses and releases; only the first
    // press and the last release are the player's. An X server sends each
    // repeat as a release and a press with the same time, and the toolkit
    // marks them as repeats only when the press has already arrived as it
    // handles the release; on a busy machine it often has not. So a release
    // not marked as a repeat ends the peek only if the server says the key
    // is really up; the press that follows a repeat's release then finds the
    // peek still on and changes nothing.
    if (key->isAutoRepeat()) return true;
    if (type == QEvent::KeyPress)
        peekDown(key->timestamp());
    else if (!keyHeldNow(key->nativeScanCode()).value_or(false))
        peekUp();
    return true;
}

void GameCommands::peekDown(quint64 pressedAtMs)
{
    if (peeking_) return;
    peeking_ = true;
    Control* focus = game_.windows.desktop.focus();
    typingIn_ = focus && focus->kind() == Kind::TextBox ? focus : nullptr;
    // The peek time counts from the key's press, as a held button's does
    // from the moment it is pressed, however late the press is handled.
    const InputMoment moment{static_cast<qint64>(pressedAtMs)};
    player::press(game_.controls().peekButton());
}

void GameCommands::peekUp()
{
    if (!peeking_) return;
    peeking_ = false;
    CommandButton& peek = game_.controls().peekButton();
    player::release(peek);
    // Pressing the button took the focus from the answer; the keyboard
    // player goes on typing there, as after a click back into the box.
    if (typingIn_ && game_.windows.desktop.focus() == &peek) player::click(*typingIn_);
    typingIn_ = nullptr;
}

} // namespace hn::ui
