/*
 * Runs the life cycle of the two windows and of the game itself. The results window is built only
 * when asked for: it is created, wired through `procedures`, handed to the Qt layer through
 * formLoaded, then given its Load. Unloading calls formUnloading before the window is destroyed.
 * Game::end tears both windows down and asks the services to quit.
 */
#include "game/game.h"

#include "game/procedures.h"

namespace hn {

// The main window's timers need the timer service before the window exists.
Windows::Windows(Game& game) : main((desktop.timers = game.services.timers, desktop)), game_(game) {}

Windows::~Windows()
{
    results.reset();
}

ResultsWindow& Windows::loadResults()
{
    if (!results) {
        results = std::make_unique<ResultsWindow>(desktop);
        // Wiring comes before formLoaded and Load, so the new window's events are already bound
        // when its Load fires.
        game_.procedures.wireResultsWindow(game_);
        if (formLoaded) formLoaded(*results);
        if (results->Load) results->Load();
    }
    results->show();
    return *results;
}

void Windows::unloadResults()
{
    if (!results) return;
    if (formUnloading) formUnloading(*results);
    results.reset();
}

void Windows::closeBox(Form& form)
{
    if (&form == &main)
        game_.end();
    else if (&form == results.get())
        unloadResults();
}

Game::Game(Services services_, const Procedures& procedures_)
    : services(std::move(services_)), procedures(procedures_), windows(*this)
{
    procedures.wireMainWindow(*this);
    procedures.LoadBuiltinPictures(*this);
}

void Game::start()
{
    MainWindow& main = windows.main;
    if (windows.formLoaded) windows.formLoaded(main);
    if (main.Load) main.Load();
    main.show();
}

void Game::end()
{
    // The main window's close box and the end path can both reach here; the flag makes every later
    // call return at once, so quit is requested once.
    if (ended_) return;
    ended_ = true;
    windows.unloadResults();
    windows.main.tmr1.setInterval(0);
    windows.main.tmr2.setInterval(0);
    if (windows.formUnloading) windows.formUnloading(windows.main);
    if (services.quit) services.quit();
}

} // namespace hn
