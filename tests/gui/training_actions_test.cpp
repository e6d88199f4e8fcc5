// The settings menu's entries for adaptive training and generated numbers,
// bound to their logic: the check mark switches the staircase, and the
// numbers' dialog shows the current choices and hands back the new ones.

#include "modal_dialog.h"
#include "on_screen.h"
#include "platform/dialogs/generated_numbers_dialog.h"
#include "platform/menus/menu_bar.h"
#include "platform/menus/training_actions.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QSpinBox>

namespace hn::ui {
namespace {

class TrainingActions : public OnScreen {
protected:
    AdaptiveTraining training{*game};
    GeneratedNumbers numbers{*game};
    QWidget frame;
    QMenuBar bar;
    MenuBar menus{bar, frame};
    QAction& adaptiveAction = *menus.adaptive;
    QAction& numbersAction = *menus.generatedNumbers;

    TrainingActions() { bindTrainingActions(menus, training, numbers); }
};

TEST_F(TrainingActions, TheCheckMarkSwitchesAdaptiveTraining)
{
    // Binding an entry is what enables it.
    EXPECT_TRUE(adaptiveAction.isEnabled());
    EXPECT_TRUE(numbersAction.isEnabled());
    EXPECT_TRUE(adaptiveAction.isCheckable());
    EXPECT_FALSE(adaptiveAction.isChecked());
    adaptiveAction.trigger();
    EXPECT_TRUE(training.enabled());
    adaptiveAction.trigger();
    EXPECT_FALSE(training.enabled());
}

TEST_F(TrainingActions, TheDialogShowsTheChoicesAndOnlyOkKeepsNewOnes)
{
    bool shownInUse = true, negativesEnabled = true;
    int shownDigits = 0;
    whileDialogOpen<GeneratedNumbersDialog>([&](GeneratedNumbersDialog& d) {
        shownInUse = d.useBox()->isChecked();
        shownDigits = d.digitsBox()->value();
        negativesEnabled = d.negativesBox()->isEnabled();
        d.useBox()->click();
        d.digitsBox()->setValue(4);
        d.negativesBox()->click();
        d.accept();
    });
    numbersAction.trigger();
    EXPECT_FALSE(shownInUse);
    EXPECT_EQ(shownDigits, 2);
    // The length and sign wait until the numbers are in use.
    EXPECT_FALSE(negativesEnabled);
    EXPECT_TRUE(numbers.enabled());
    EXPECT_EQ(numbers.options(), (NumberOptions{4, true}));

    whileDialogOpen<GeneratedNumbersDialog>([](GeneratedNumbersDialog& d) {
        d.digitsBox()->setValue(1);
        d.useBox()->click();
        d.reject();
    });
    numbersAction.trigger();
    EXPECT_TRUE(numbers.enabled());
    EXPECT_EQ(numbers.options(), (NumberOptions{4, true}));
}

} // namespace
} // namespace hn::ui
