/*
 * Puts remembered settings back on the game, its menus and the drills and windows beside it, and
 * writes them out again when remembering is on. keepAlso and keepLogWindow must be called before
 * bind, since bind restores only to the parts already kept. bind also sets up listeners that copy
 * the zoom and the Enter switch into the switch's own fields, so save can still run after the
 * window and its commands are gone. Ticking 設定を覚える saves at once, and unticking it forgets the
 * file.
 */
#include "platform/menus/settings_switch.h"

#include "platform/log_window/training_log_binding.h"
#include "platform/menus/game_commands.h"
#include "platform/log_window/training_log_binding.h"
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

void SettingsSwitch::bind(MenuBar& menus, GameCommands& commands, AdaptiveTraining& adaptive,
                          GeneratedNumbers& numbers)
{
    adaptive_ = &adaptive;
    numbers_ = &numbers;
    commands.onZoomChanged([this](int percent) { zoom_ = percent; });
    // The settings are kept as the program ends, after the window with its
    // menus and commands has gone: the switch's state is followed here.
    QObject::connect(menus.enterChecks, &QAction::toggled, menus.enterChecks, [this](bool on) { enterChecks_ = on; });
    // load gives no value when nothing is remembered; on_ then stays false and nothing below is
    // restored.
    if (const std::optional<preferences::RememberedSettings> kept = preferences::load(*file_)) {
        on_ = true;
        preferences::restore(game_, *kept);
        // setZoom brings a zoom kept from a larger screen down to what this one holds, and its
        // listener updates zoom_.
        commands.setZoom(kept->zoom);
        // The settings menu's switches as the player would set them: by their entries.
        if (kept->adaptive != adaptive.enabled()) menus.adaptive->trigger();
        if (kept->enterChecks != commands.enterChecks()) menus.enterChecks->trigger();
        numbers.setOptions({kept->numberDigits, kept->numberNegatives});
        numbers.setEnabled(kept->numbersInUse);
        if (answers_) answers_->setMethod(kept->answerMethod);
        if (cues_) cues_->setEnabled(kept->sound);
        if (drill_) drill_->setSettings({kept->drillTerms, kept->drillDigits, kept->drillMs, kept->drillSubtraction});
        // A kept width of zero or less means no size was kept, and the log window keeps its own.
        if (log_ && kept->logWindowWidth > 0) log_->setWindowSize(QSize(kept->logWindowWidth, kept->logWindowHeight));
        if (log_) log_->setDailyGoal(kept->dailyGoal);
    }
    // Read after restoring, which also covers the case where nothing was restored and no toggle
    // has fired.
    enterChecks_ = commands.enterChecks();
    menus.remember->setChecked(on_);
    MenuBar::connect(*menus.remember, [this](bool checked) {
        on_ = checked;
        if (on_)
            save();
        else
            preferences::forget(*file_);
    });
}

// Starts from what capture takes from the game at zoom_, then overwrites a field only for each
// part that was kept; parts never kept leave capture's values.
void SettingsSwitch::save()
{
    if (!on_) return;
    preferences::RememberedSettings r = preferences::capture(game_, zoom_);
    if (adaptive_) r.adaptive = adaptive_->enabled();
    r.enterChecks = enterChecks_;
    if (numbers_) {
        r.numbersInUse = numbers_->enabled();
        r.numberDigits = numbers_->options().digits;
        r.numberNegatives = numbers_->options().negatives;
    }
    if (answers_) r.answerMethod = answers_->method();
    if (cues_) r.sound = cues_->enabled();
    if (drill_) {
        const DrillSettings& d = drill_->settings();
        r.drillTerms = d.terms;
        r.drillDigits = d.digits;
        r.drillMs = d.totalMs;
        r.drillSubtraction = d.subtraction;
    }
    // A size that is not valid leaves capture's width and height in place.
    if (log_ && log_->windowSize().isValid()) {
        r.logWindowWidth = log_->windowSize().width();
        r.logWindowHeight = log_->windowSize().height();
    }
    if (log_) r.dailyGoal = log_->dailyGoal();
    preferences::save(*file_, r);
}

} // namespace hn::ui
