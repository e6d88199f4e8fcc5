#pragma once
// The running game: both windows, the shared state, the item pools and the
// services. Every handler takes the game it belongs to.

#include "engine/test_state.h"
#include "window/desktop.h"
#include "window/frm1.h"
#include "window/services.h"

#include <array>
#include <functional>
#include <memory>

namespace hn {

struct Frm2;
class TextFileReader;
class FolderLister;
class PictureLoader;

struct Services {
    TimerService* timers = nullptr;
    RandomSource* random = nullptr;
    ColourDialog* colours = nullptr;
    OpenFileDialog* openFile = nullptr;
    Clipboard* clipboard = nullptr;
    TextFileReader* textFiles = nullptr;
    FolderLister* folders = nullptr;
    PictureLoader* pictures = nullptr;
    // Ends the program's event loop; the game has already closed its windows.
    std::function<void()> quit;
};

class Game {
public:
    explicit Game(Services services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Loads the main window (its Load event) and shows it (its first Resize).
    void start();
    // Unloads both windows and ends the program.
    void end();
    bool ended() const { return ended_; }

    // Creates the results window if it is not loaded (running its Load) and
    // shows it; destroys it again.
    Frm2& loadFrm2();
    void unloadFrm2();
    // The close box of a window: the main window's ends the program as its
    // end button does; the results window's only closes that window.
    void closeBox(Form& form);

    Services svc;
    Desktop desktop;
    Frm1 f;
    TestState s;
    HandlerMemory m;
    // The word pool: always exactly 100 entries, overwritten in place.
    std::array<QString, 100> Kotoba;
    std::unique_ptr<Frm2> frm2;

    // The Qt layer builds and tears down the real windows here.
    std::function<void(Form&)> formLoaded;
    std::function<void(Form&)> formUnloading;

private:
    bool ended_ = false;
};

}  // namespace hn
