#pragma once
// The game in its real windows on the offscreen platform, with real timers,
// for the tests that drive it as a player does.

#include "game/game.h"
#include "modal_dialog.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/services/clipboard.h"
#include "platform/dialogs/colour_dialog.h"
#include "platform/frame/game_screen.h"
#include "platform/services/qt_timers.h"
#include "platform/frame/screen.h"

#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace hn::ui {

// The game in real windows, wired as the program wires it.
class OnScreen : public ::testing::Test {
protected:
    OnScreen() : OnScreen(nullptr) {}
    // `dress` gives the real windows what the program gives them (a frame, an icon).
    explicit OnScreen(std::function<void(Form&, FormWindow&)> dress)
    {
        colours.parent = [] { return QApplication::activeWindow(); };
        Services s = common.services(timers);
        s.random = &random;
        s.colours = &colours;
        s.clipboard = &clipboard;
        game = std::make_unique<Game>(s, wiring());
        screen = std::make_unique<Screen>(game->windows.desktop);
        showGame(*game, *screen, std::move(dress));
        game->start();
    }
    ~OnScreen() override
    {
        screen.reset();
        game.reset();
        // Windows unloaded on the way are deleted later; let them go now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A left click with the real mouse events, in the middle of the widget.
    void click(const Control& c)
    {
        QWidget* w = screen->widget(c);
        ASSERT_NE(w, nullptr) << c.fullName().toStdString();
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(w, &up);
    }

    QtTimerService timers;
    CommonServices common;
    ScriptedRandom random;
    QtColourDialog colours;
    QtClipboard clipboard;
    std::unique_ptr<Game> game;
    std::unique_ptr<Screen> screen;
};

} // namespace hn::ui
