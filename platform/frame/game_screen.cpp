#include "platform/frame/game_screen.h"

namespace hn::ui {

void showGame(Game& game, Screen& screen, std::function<void(Form&, FormWindow&)> dress)
{
    screen.closeRequested = [&game](Form& form) { game.windows.closeBox(form); };
    game.windows.formLoaded = [&screen, dress = std::move(dress)](Form& form) {
        FormWindow& window = screen.bind(form);
        if (dress) dress(form, window);
    };
    game.windows.formUnloading = [&screen](Form& form) { screen.unbind(form); };
}

} // namespace hn::ui
