/*
 * Wires the flash drill to its menu entries, the frame clock and the sound cues. The drill window
 * is made on first choice and deletes itself when closed. A shared QPointer, held by every lambda,
 * then becomes null, so the clock sees no window and the menu builds a fresh one.
 */
#include "platform/drills/drill_actions.h"

#include "platform/drills/drill_window.h"
#include "platform/menus/menu_bar.h"

#include <QAction>
#include <QPointer>

namespace hn::ui {

void bindDrill(MenuBar& menus, FlashDrill& drill, ScreenFrameClock& clock)
{
    // Shared so the clock, the rehearsal hook and the menu lambda all see the same window.
    auto window = std::make_shared<QPointer<DrillWindow>>();
    clock.setWindow([window]() -> QWidget* { return window->data(); });
    clock.rehearse = [window] {
        // With no window open, rehearsal does nothing.
        if (*window) (*window)->rehearse();
    };
    MenuBar::connect(*menus.drill, [&drill, window](bool) {
        if (!*window) {
            *window = new DrillWindow(drill);
            (*window)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*window)->show();
        (*window)->raise();
        (*window)->activateWindow();
    });
    // Copied from the menu once now, then kept in step by each toggle.
    drill.setAdaptive(menus.adaptive->isChecked());
    QObject::connect(menus.adaptive, &QAction::toggled, menus.adaptive, [&drill](bool on) { drill.setAdaptive(on); });
}

void bindSound(MenuBar& menus, SoundCues& cues, FlashDrill& drill)
{
    menus.sound->setChecked(cues.enabled());
    MenuBar::connect(*menus.sound, [&cues](bool on) { cues.setEnabled(on); });
    playDrillCues(cues, drill);
}

void playDrillCues(SoundCues& cues, FlashDrill& drill)
{
    drill.setCueLeadMs(cues.leadMs());
    // The cues are held by reference, so they must outlive the drill.
    drill.cue = [&cues](Cue cue, double inMs) { cues.play(cue, inMs); };
    drill.cuesWithdrawn = [&cues] { cues.withdrawAhead(); };
}

} // namespace hn::ui
