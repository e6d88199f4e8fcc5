// The rules of the control model that every handler relies on.

#include "forms/controls.h"
#include "forms/desktop.h"
#include "forms/player.h"
#include "forms/virtual_clock.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

// Panel and other are separate containers, each with its own option array, so option exclusivity
// can be checked per container; box, button, check and bar sit inside panel so that hiding or
// disabling panel reaches them, while the timers and the label sit directly on the window.
struct Window : Form {
    explicit Window(Desktop& d) : Form(QStringLiteral("w"), d)
    {
        add(panel);
        add(other);
        addArray(opts, &panel);
        addArray(moreOpts, &other);
        add(box, &panel);
        add(button, &panel);
        add(check, &panel);
        add(bar, &panel);
        add(timer);
        add(timer2);
        add(label);
        // Range 1 to 9 with steps of 1 and 2, so a drag to 20 is held at 9 and a value of 0 falls
        // below the minimum.
        bar.setRange(1, 9, 1, 2);
        // Multi-line, so Enter in the typing test inserts CR LF; that test turns it off again to
        // check the single-line case.
        box.setMultiLine(true);
    }
    Frame panel{"panel"};
    Frame other{"other"};
    ControlArray<OptionButton> opts{"opts", 3};
    ControlArray<OptionButton> moreOpts{"moreOpts", 2};
    TextBox box{"box"};
    CommandButton button{"button"};
    CheckBox check{"check"};
    HScrollBar bar{"bar"};
    TimerControl timer{"timer"};
    TimerControl timer2{"timer2"};
    Label label{"label"};
};

class ControlRules : public ::testing::Test {
protected:
    ControlRules()
    {
        // With the virtual clock as the desktop's timer service, a TimerControl ticks only when a
        // test calls clock.advance, at exact virtual times.
        desktop.timers = &clock;
        w.show();
    }
    Desktop desktop;
    VirtualClock clock;
    Window w{desktop};
    // Names of the raised events in the order they were raised; each test reads and clears it.
    std::vector<QString> events;
    // Returns a handler that appends `what` to events; the captured pointer must outlive the
    // handler, which string literals do.
    auto log(const char* what)
    {
        return [this, what] { events.emplace_back(QString::fromLatin1(what)); };
    }
};

// Each case runs one assignment and compares only the events raised during it; the second case of
// each pair repeats the first value, and clearing an option raises no Click at all.
TEST_F(ControlRules, ChangedValueRaisesItsEventInsideTheAssignmentAndTheSameValueNothing)
{
    w.box.Change = log("text");
    w.bar.Change = log("bar");
    w.check.Click = log("check");
    w.opts[1].Click = log("opt1");
    const struct {
        std::function<void()> assign;
        std::vector<QString> expected;
    } cases[] = {
        {[&] { w.box.setText("a"); }, {"text"}},       {[&] { w.box.setText("a"); }, {}},
        {[&] { w.bar.setValue(5); }, {"bar"}},         {[&] { w.bar.setValue(5); }, {}},
        {[&] { w.check.setValue(1); }, {"check"}},     {[&] { w.check.setValue(1); }, {}},
        {[&] { w.opts[1].setValue(true); }, {"opt1"}}, {[&] { w.opts[1].setValue(true); }, {}},
        {[&] { w.opts[1].setValue(false); }, {}},
    };
    // The cases run in order against the same controls, so each repeat sees the value the case
    // before it set.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        events.clear();
        cases[i].assign();
        EXPECT_EQ(events, cases[i].expected);
    }
}

TEST_F(ControlRules, TheEventSeesTheNewValue)
{
    QString seen;
    w.box.Change = [&] { seen = w.box.text(); };
    w.box.setText("42");
    EXPECT_EQ(seen, "42");
}

// opts belong to panel and moreOpts to other, so selecting opts[2] clears opts[0] but leaves
// moreOpts[1]; a player click on moreOpts[0] clears only moreOpts[1].
TEST_F(ControlRules, SelectingAnOptionClearsOnlyTheOthersOfItsContainer)
{
    w.opts[0].setValue(true);
    w.moreOpts[1].setValue(true);
    w.opts[2].setValue(true);
    EXPECT_FALSE(w.opts[0].value());
    EXPECT_FALSE(w.opts[1].value());
    EXPECT_TRUE(w.opts[2].value());
    EXPECT_TRUE(w.moreOpts[1].value());
    player::click(w.moreOpts[0]);
    EXPECT_TRUE(w.moreOpts[0].value());
    EXPECT_FALSE(w.moreOpts[1].value());
    EXPECT_TRUE(w.opts[2].value());
}

// Hiding panel makes clicks on its controls do nothing and stops its box from taking focus; a
// disabled panel or a disabled button also swallows the click, and only once both are enabled does
// Click run.
TEST_F(ControlRules, HiddenOrDisabledContainerSwallowsPlayerInput)
{
    int clicks = 0;
    w.button.Click = [&] { ++clicks; };
    w.panel.setVisible(false);
    player::click(w.button);
    player::click(w.check);
    player::click(w.opts[1]);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(w.check.value(), 0);
    EXPECT_FALSE(w.opts[1].value());
    EXPECT_FALSE(w.box.setFocus());

    w.panel.setVisible(true);
    w.panel.setEnabled(false);
    player::click(w.button);
    EXPECT_EQ(clicks, 0);

    w.panel.setEnabled(true);
    w.button.setEnabled(false);
    player::click(w.button);
    EXPECT_EQ(clicks, 0);

    w.button.setEnabled(true);
    player::click(w.button);
    EXPECT_EQ(clicks, 1);
}

// MouseDown and MouseUp take a button number; the model raises them before Click, in that order.
TEST_F(ControlRules, ButtonClickRaisesMouseDownMouseUpThenClick)
{
    w.button.MouseDown = [&](int) { events.emplace_back("down"); };
    w.button.MouseUp = [&](int) { events.emplace_back("up"); };
    w.button.Click = log("click");
    player::click(w.button);
    EXPECT_EQ(events, (std::vector<QString>{"down", "up", "click"}));
}

// MaxLength 4 with "12\n345": 1 and 2 fill two places, Enter adds CR LF for two more, and 3, 4 and
// 5 are refused, giving three Change events; one backspace then removes the whole CR LF.
TEST_F(ControlRules, TypingKeepsMaxLengthAndCountsCrLfAsTwo)
{
    int changes = 0;
    w.box.Change = [&] { ++changes; };
    w.box.setMaxLength(4);
    ASSERT_TRUE(w.box.setFocus());
    player::type(desktop, "12\n345");
    EXPECT_EQ(w.box.text(), "12\r\n");
    EXPECT_EQ(changes, 3);
    player::type(desktop, "\b");
    EXPECT_EQ(w.box.text(), "12");
    player::erase(desktop);
    EXPECT_EQ(w.box.text(), "");

    // A single-line box ignores Enter.
    w.box.setMultiLine(false);
    player::type(desktop, "1\n2");
    EXPECT_EQ(w.box.text(), "12");
}

// With a button focused there is no text box for typed keys, so the 7 is dropped rather than going
// to box.
TEST_F(ControlRules, KeysAreLostWithoutAFocusedTextBox)
{
    w.button.setFocus();
    player::type(desktop, "7");
    EXPECT_EQ(w.box.text(), "");
}

// Hiding the container of the focused box clears the desktop's focus instead of leaving it on a
// hidden control.
TEST_F(ControlRules, HidingTheFocusedControlTakesTheFocusAway)
{
    ASSERT_TRUE(w.box.setFocus());
    w.panel.setVisible(false);
    EXPECT_EQ(desktop.focus(), nullptr);
}

// Dragging to 20 lands on the maximum 9 and raises Scroll before Change; setValue(0) is below the
// minimum, returns false and leaves 9.
TEST_F(ControlRules, DragRaisesScrollThenChangeAndStaysInRange)
{
    w.bar.Scroll = log("scroll");
    w.bar.Change = log("change");
    player::drag(w.bar, 20);
    EXPECT_EQ(w.bar.value(), 9);
    EXPECT_EQ(events, (std::vector<QString>{"scroll", "change"}));
    EXPECT_FALSE(w.bar.setValue(0));
    EXPECT_EQ(w.bar.value(), 9);
}

// Interval 50 and an advance of 120 give ticks at 50 and 100; setting 50 again at 120 moves the
// next tick to 170, so the advance to 180 adds exactly that one; 0 stops the timer.
TEST_F(ControlRules, TimerTicksEveryIntervalAndRestartsOnEveryNonZeroAssignment)
{
    std::vector<int64_t> ticks;
    w.timer.Timer = [&] { ticks.push_back(clock.now()); };
    w.timer.setInterval(50);
    clock.advance(120);
    EXPECT_EQ(ticks, (std::vector<int64_t>{50, 100}));
    w.timer.setInterval(50); // the same value restarts the count from now
    clock.advance(60);
    EXPECT_EQ(ticks, (std::vector<int64_t>{50, 100, 170}));
    w.timer.setInterval(0);
    clock.advance(500);
    EXPECT_EQ(ticks.size(), 3u);
}

// Both timers fall due at 100; the first handler sets timer2's interval to 0 before timer2 runs,
// so its due tick is dropped.
TEST_F(ControlRules, TicksDueTogetherRunInOrderAndAHandlerMayStopTheOther)
{
    w.timer.Timer = [&] {
        events.emplace_back("one");
        w.timer2.setInterval(0);
    };
    w.timer2.Timer = log("two");
    w.timer.setInterval(100);
    w.timer2.setInterval(100);
    clock.advance(100);
    EXPECT_EQ(events, (std::vector<QString>{"one"}));
}

// The widths fit 240 twips per full-width character (12 points at 20 twips a point) plus 12: seven
// characters give 1692, nine give 2172.
TEST_F(ControlRules, AutoSizeLabelFollowsItsCaption)
{
    w.label.setFont("x", 12);
    w.label.setAutoSize(true);
    w.label.setCaption(QStringLiteral("数字の並びは？"));
    EXPECT_FLOAT_EQ(w.label.width(), 1692);
    w.label.setCaption(QStringLiteral("何が有りましたか？"));
    EXPECT_FLOAT_EQ(w.label.width(), 2172);
}

} // namespace
} // namespace hn
