// One flash-arithmetic drill played in its real window with the real frame
// clock: the menu entry opens the window, 始める runs the countdown and the
// numbers on their frames, the typed total is judged, and the log hears it.

#include "on_screen.h"
#include "platform/drills/drill_actions.h"
#include "platform/drills/drill_window.h"
#include "platform/menus/menu_bar.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace hn::ui {
namespace {

class DrillOnScreen : public OnScreen {
protected:
    // The drill's window works on the drill and its clock: it goes first.
    ~DrillOnScreen() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<DrillWindow*>(w)) delete window;
    }

    ScreenFrameClock clock;
    FlashDrill drill{*game, clock};
    QWidget frame;
    QMenuBar bar;
    MenuBar menus{bar, frame};
};

TEST_F(DrillOnScreen, OneDrillFromTheMenuToTheVerdict)
{
    std::vector<ScoredTrial> scored;
    game->events.trialScored.push_back([&](const ScoredTrial& t) { scored.push_back(t); });
    bindDrill(menus, drill, clock);
    ASSERT_TRUE(menus.drill->isEnabled());
    menus.drill->trigger();
    DrillWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<DrillWindow*>(w); d && d->isVisible()) window = d;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("フラッシュ暗算"));

    // The settings as the player sets them in the window's fields.
    auto spins = window->findChildren<QSpinBox*>();
    ASSERT_EQ(spins.size(), 2);
    spins[0]->setValue(2);
    spins[1]->setValue(1);
    window->findChild<QDoubleSpinBox*>()->setValue(0.5);

    QStringList seen;
    window->numberDrawn = [&] { seen << window->display()->text(); };
    QTest::mouseClick(window->startButton(), Qt::LeftButton);
    EXPECT_EQ(window->display()->text(), QStringLiteral("3"));
    EXPECT_FALSE(window->startButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->answerBox()->isEnabled(); }, 10000));
    QStringList terms;
    for (int t : drill.terms())
        terms << termText(t);
    EXPECT_EQ(seen, terms);
    EXPECT_EQ(window->display()->text(), QString());

    QTest::keyClicks(window->answerBox(), QString::number(drill.total()));
    QTest::keyClick(window->answerBox(), Qt::Key_Return);
    EXPECT_EQ(window->verdict()->text(), QStringLiteral("正解です！"));
    EXPECT_TRUE(window->numbers()->text().contains(terms.join(QStringLiteral("　"))));
    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(scored[0].kind, TrialKind::Drill);
    EXPECT_TRUE(scored[0].success);
    EXPECT_TRUE(window->startButton()->isEnabled());
    window->close();
}

} // namespace
} // namespace hn::ui
