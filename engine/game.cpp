/*
 * Owns the windows, state and services, and runs the game's start and end. The constructor wires
 * the main window, and start loads and shows it. end shuts down only once: it unloads the results
 * window, stops both timers and calls the hooks. The results window is created on demand.
 */
#include "engine/game.h"

#include "engine/handlers.h"
#include "results/frm2.h"
#include "sources/builtin_pictures.h"

namespace hn {

// The comma expression gives the desktop its timers before f is built on it; this relies on svc
// and desktop being declared before f.
Game::Game(Services services) : svc(std::move(services)), f((desktop.timers = svc.timers, desktop))
{
    wireFrm1(*this);
    LoadBuiltinPictures(*this);
}

Game::~Game()
{
    frm2.reset();
}

void Game::start()
{
    if (formLoaded) formLoaded(f);
    if (f.Load) f.Load();
    f.show();
}

void Game::end()
{
    // The guard turns a second call to end into a no-op.
    if (ended_) return;
    ended_ = true;
    unloadFrm2();
    f.tmr1.setInterval(0);
    f.tmr2.setInterval(0);
    if (formUnloading) formUnloading(f);
    if (svc.quit) svc.quit();
}

Frm2& Game::loadFrm2()
{
    if (!frm2) {
        frm2 = std::make_unique<Frm2>(desktop);
        wireFrm2(*this);
        if (formLoaded) formLoaded(*frm2);
        if (frm2->Load) frm2->Load();
    }
    frm2->show();
    return *frm2;
}

void Game::closeBox(Form& form)
{
    if (&form == &f)
        end();
    else if (&form == frm2.get())
        unloadFrm2();
}

void Game::unloadFrm2()
{
    if (!frm2) return;
    if (formUnloading) formUnloading(*frm2);
    frm2.reset();
}

}  // namespace hn
