// The program: the game's windows on screen, driven by Qt's event loop.

#include "adaptive/adaptive_training.h"
#include "drills/checked_answers.h"
#include "drills/flash_drill.h"
#include "drills/generated_numbers.h"
#include "drills/practice_session.h"
#include "drills/sound_cues.h"
#include "command_line.h"
#include "game/game.h"
#include "game/results_window.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/controls/units.h"
#include "platform/dialogs/colour_dialog.h"
#include "platform/dialogs/file_dialog.h"
#include "platform/drills/answer_actions.h"
#include "platform/drills/answer_panel.h"
#include "platform/drills/drill_actions.h"
#include "platform/drills/practice_actions.h"
#include "platform/frame/first_paint.h"
#include "platform/frame/font_setup.h"
#include "platform/frame/game_screen.h"
#include "platform/frame/game_window.h"
#include "platform/frame/screen.h"
#include "platform/log_window/training_log_binding.h"
#include "platform/menus/game_commands.h"
#include "platform/menus/lazy_icons.h"
#include "platform/menus/settings_switch.h"
#include "platform/menus/training_actions.h"
#include "platform/services/clipboard.h"
#include "platform/services/heap.h"
#include "platform/services/picture_loader_binding.h"
#include "platform/services/qt_timers.h"
#include "platform/services/sound.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QTranslator>

namespace {

// Named as PNG, so that no image-format plugin is asked what the file is.
QIcon iconFor(const QString& resource)
{
    return QIcon(QPixmap(resource, "PNG"));
}

} // namespace

int main(int argc, char** argv)
{
    // --help, --version and a wrong command line need no display, nor anything below.
    if (const std::optional<int> answered = hn::app::answerCommandLine(argc, argv)) return *answered;
    hn::ui::keepLargeBlocksApart();
    hn::ui::FontConfigurationReader fontConfiguration;
    // Sharp text and pictures on scaled screens, at whatever factor the screen has.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setStyle(hn::ui::styleWithLazyIcons());
    QApplication::setApplicationName(QStringLiteral("hoshinagi"));
    QApplication::setApplicationVersion(QStringLiteral(HOSHINAGI_VERSION));
    // Desktops match the windows to the installed entry, for its name and icon, by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(HOSHINAGI_APP_ID));
    // The game ends the loop itself, when its main window unloads.
    QApplication::setQuitOnLastWindowClosed(false);
    // What the first frame does without comes after it: the window icons, and
    // the toolkit's own dialog texts in Japanese, like every text the player sees.
    QTranslator qtTexts;
    hn::ui::afterFirstPaint([&qtTexts] {
        QApplication::setWindowIcon(iconFor(QStringLiteral(":/icons/main-32.png")));
        if (qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTexts);
    });

    // The services outlive the game, whose forms stop their timers as they go.
    hn::ui::QtTimerService timers;
    hn::CommonServices common;
    hn::ui::QtColourDialog colours;
    colours.parent = [] { return QApplication::activeWindow(); };
    hn::ui::QtOpenFileDialog openFile;
    openFile.parent = [] { return QApplication::activeWindow(); };
    hn::ui::bindPictureLoader(common.pictures.files, [] { return QApplication::activeWindow(); });
    hn::ui::QtClipboard clipboard;
    hn::Services services = common.services(timers);
    services.colours = &colours;
    services.openFile = &openFile;
    services.clipboard = &clipboard;
    services.quit = [] { QCoreApplication::quit(); };
    hn::ui::QtSound sound;
    services.sound = &sound;

    hn::Game game(services, hn::wiring());
    hn::ui::returnFreedPagesAfterEachTrial(game);
    // Beside the specified windows and off until the player switches them on
    // in the settings menu (hn::ui::bindTrainingActions). They listen to the
    // game, so they are made after it and go before it.
    hn::AdaptiveTraining adaptiveTraining(game);
    hn::GeneratedNumbers generatedNumbers(game);
    hn::CheckedAnswers checkedAnswers(game);
    hn::ui::ScreenFrameClock frameClock;
    hn::FlashDrill drill(game, frameClock);
    hn::SoundCues soundCues(game);
    hn::PracticeSession practice(game);
    hn::ui::Screen screen(game.windows.desktop);
    // Everything above needs no font; from here on the windows are built.
    fontConfiguration.wait();
    hn::ui::installFonts();
    // The main window's frame: the menu bar and the stage for full screen.
    hn::ui::GameWindow* frame = nullptr;
    hn::ui::GameCommands* commands = nullptr;
    hn::ui::showGame(game, screen, [&](hn::Form& form, hn::ui::FormWindow& window) {
        if (&form == &game.windows.main) {
            frame = new hn::ui::GameWindow(window);
            commands = new hn::ui::GameCommands(game, *frame);
            commands->onZoomChanged([&screen](int percent) { screen.setZoom(percent / 100.0); });
            new hn::ui::AnswerPanel(checkedAnswers, game, window);
        } else {
            window.setWindowIcon(iconFor(QStringLiteral(":/icons/results-32.png")));
            if (auto* results = dynamic_cast<hn::ResultsWindow*>(&form))
                window.placeClientAt(QPointF(results->screenLeft, results->screenTop));
        }
    });

    // The training log keeps every trial beside the game. Its file opens once
    // the window is on screen, still before the player can play a trial.
    hn::ui::TrainingLogUi trainingLog(game, screen);
    trainingLog.log().wordsGenerated = [&generatedNumbers] { return generatedNumbers.latestTrialGenerated(); };
    hn::ui::afterFirstPaint([&trainingLog] { trainingLog.open(hn::ui::defaultLogPath()); });

    game.start();
    // The additions beside the game bind their own menu entries here; an
    // entry nobody binds stays disabled.
    hn::ui::SettingsSwitch rememberedSettings(
        game, std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("hoshinagi"),
                                          QStringLiteral("hoshinagi")));
    if (frame && !game.ended()) {
        hn::ui::MenuBar& menus = frame->menus();
        hn::ui::bindTrainingActions(menus, adaptiveTraining, generatedNumbers,
                                    [] { return QApplication::activeWindow(); });
        hn::ui::showAdaptiveLevel(*frame, adaptiveTraining);
        rememberedSettings.keepAlso(checkedAnswers, soundCues, drill);
        rememberedSettings.keepLogWindow(trainingLog);
        rememberedSettings.bind(menus, *commands, adaptiveTraining, generatedNumbers);
        hn::ui::bindTrainingLog(menus, trainingLog);
        hn::ui::bindAnswerMethods(menus, checkedAnswers);
        hn::ui::bindDrill(menus, drill, frameClock);
        hn::ui::bindSound(menus, soundCues, drill);
        trainingLog.showNotesIn(frame->menuBar());
        hn::ui::bindPractice(
            menus, practice, trainingLog.log(), *frame, adaptiveTraining, [&menus] { menus.drill->trigger(); },
            [] { return QApplication::activeWindow(); });
    }

    const int status = game.ended() ? 0 : QApplication::exec();
    // The trials not yet written are written before the program goes.
    trainingLog.finish();
    rememberedSettings.save();
    // The windows and timers the game let go of on its way out are still
    // waiting for the loop to delete them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
