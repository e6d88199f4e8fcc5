#pragma once
// What the game menu, the view menu and the help menu do. Each game command
// is the player's own click on its button, through the same path, so that a
// command whose button is hidden or disabled does nothing; holding F2 is
// holding the peek button down.

#include "game/game.h"
#include "platform/frame/game_window.h"

#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;

namespace hn::ui {

class GameCommands : public QObject {
public:
    GameCommands(Game& game, GameWindow& window);
    ~GameCommands() override;

    // The zoom steps, as the view menu takes them; they keep the menu's
    // entries enabled only where they can do something.
    void zoomIn();
    void zoomOut();
    void setZoom(int percent);
    // Tells `listener` every new zoom from now on: whoever keeps it beyond
    // the window, and whoever zooms the program's other windows with it.
    void onZoomChanged(std::function<void(int percent)> listener);

    // Whether Enter in the number answer box checks the answer, as 答合せ
    // does, instead of starting a new line (Enterで答合せ; off by default).
    bool enterChecks() const { return enterChecks_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void peekDown(quint64 pressedAtMs);
    void peekUp();
    void updateViewMenu();
    bool answersWithEnter(QObject* watched, const QKeyEvent& key) const;
    // Grows the window to the board size just chosen, where it needs more room.
    void fitChosenSize();

    Game& game_;
    GameWindow& window_;
    bool peeking_ = false;
    bool enterChecks_ = false;
    std::vector<std::function<void(int percent)>> zoomListeners_;
    // The text box the player was typing in when the peek began.
    Control* typingIn_ = nullptr;
};

} // namespace hn::ui
