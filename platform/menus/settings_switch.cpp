#include "platform/menus/settings_switch.h"

#include "platform/menus/game_commands.h"
#include "platform/menus/menu_bar.h"
#include "preferences/settings_file.h"

#include <QAction>
#include <QSettings>

namespace hn::ui {

SettingsSwitch::SettingsSwitch(Game& game, std::unique_ptr<QSettings> file) : game_(game), file_(std::move(file)) {}

SettingsSwitch::~SettingsSwitch() = default;

void SettingsSwitch::keepAlso(CheckedAnswers& answers, SoundCues& cues, FlashDrill& drill)
{
    answers_ = &answers;
    cues_ = &cues;
    drill_ = &drill;
}

void SettingsSwitch::bind(MenuBar& menus, GameCommands& commands)
{
    commands.zoomChanged = [this](int percent) { zoom_ = percent; };
    if (const std::optional<preferences::RememberedSettings> kept = preferences::load(*file_)) {
        on_ = true;
        preferences::restore(game_, *kept);
        commands.setZoom(kept->zoom);
        if (answers_) answers_->setMethod(kept->answerMethod);
        if (cues_) cues_->setEnabled(kept->sound);
        if (drill_) drill_->setSettings({kept->drillTerms, kept->drillDigits, kept->drillMs, kept->drillSubtraction});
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
    if (!on_) return;
    preferences::RememberedSettings settings = preferences::capture(game_, zoom_);
    if (answers_) settings.answerMethod = answers_->method();
    if (cues_) settings.sound = cues_->enabled();
    if (drill_) {
        const DrillSettings& d = drill_->settings();
        settings.drillTerms = d.terms;
        settings.drillDigits = d.digits;
        settings.drillMs = d.totalMs;
        settings.drillSubtraction = d.subtraction;
    }
    preferences::save(*file_, settings);
}

} // namespace hn::ui
