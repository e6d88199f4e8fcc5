#include "platform/menus/settings_switch.h"

#include "platform/menus/game_commands.h"
#include "platform/menus/menu_bar.h"
#include "preferences/settings_file.h"

#include <QAction>
#include <QSettings>

namespace hn::ui {

SettingsSwitch::SettingsSwitch(Game& game, std::unique_ptr<QSettings> file) : game_(game), file_(std::move(file)) {}

SettingsSwitch::~SettingsSwitch() = default;

void SettingsSwitch::bind(MenuBar& menus, GameCommands& commands)
{
    commands.zoomChanged = [this](int percent) { zoom_ = percent; };
    if (const std::optional<preferences::RememberedSettings> kept = preferences::load(*file_)) {
        on_ = true;
        preferences::restore(game_, *kept);
        commands.setZoom(kept->zoom);
    }
    menus.remember->setChecked(on_);
    MenuBar::connect(*menus.remember, [this](bool checked) {
        on_ = checked;
        if (on_)
            save();
        else
            preferences::forget(*file_);
    });
}

void SettingsSwitch::save()
{
    if (on_) preferences::save(*file_, preferences::capture(game_, zoom_));
}

} // namespace hn::ui
