#include "platform/frame/game_screen.h"

#include <QAction>

namespace hn::ui {

namespace {

// Esc closes a window the player opened beside the game, as its close box
// does; the main window's Esc belongs to full screen.
void closeOnEscape(FormWindow& window)
{
    auto* close = new QAction(&window);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    window.addAction(close);
    QObject::connect(close, &QAction::triggered, &window, [&window] {
        if (window.closeRequested) window.closeRequested();
    });
}

} // namespace

void showGame(Game& game, Screen& screen, std::function<void(Form&, FormWindow&)> dress)
{
    screen.closeRequested = [&game](Form& form) { game.windows.closeBox(form); };
    game.windows.formLoaded = [&game, &screen, dress = std::move(dress)](Form& form) {
        FormWindow& window = screen.bind(form);
        if (&form != &game.windows.main) closeOnEscape(window);
        if (dress) dress(form, window);
    };
    game.windows.formUnloading = [&screen](Form& form) { screen.unbind(form); };
}

} // namespace hn::ui
