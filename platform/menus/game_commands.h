#pragma once
// What the game menu, the view menu and the help menu do. Each game command
// is the player's own click on its button, through the same path, so that a
// command whose button is hidden or disabled does nothing; holding F2 is
// holding the peek button down.

#include "game/game.h"
#include "platform/frame/game_window.h"

#include <QObject>

#include <functional>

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
    // Told every new zoom, for whoever keeps it beyond the window.
    std::function<void(int percent)> zoomChanged;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void peekDown(quint64 pressedAtMs);
    void peekUp();
    void updateViewMenu();

    Game& game_;
    GameWindow& window_;
    bool peeking_ = false;
    // The text box the player was typing in when the peek began.
    Control* typingIn_ = nullptr;
};

} // namespace hn::ui
