// The real widgets on Qt's offscreen platform: player input reaches the model
// and its events, and model changes reach the widgets.

#include "forms/desktop.h"
#include "platform/services/qt_timers.h"
#include "platform/frame/screen.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace hn::ui {
namespace {

// A small window with one control of each kind the tests drive.
struct TestForm : Form {
    // Sizes and positions are in twips, 15 to a pixel: front at 3000,3000 sized 900 by 600 covers
    // pixels 200 to 260 by 200 to 240, and back covers 240 to 300 by 220 to 260, so the two opaque
    // labels overlap.
    explicit TestForm(Desktop& d) : Form(QStringLiteral("frm"), d)
    {
        setCaption(QStringLiteral("test"));
        setBackColor(rgb(192, 255, 192));
        Control::setWidth(6000 + 120);
        Control::setHeight(4500 + 510);
        add(front);
        add(back);
        add(button);
        add(memo);
        add(line);
        add(bar);
        add(panel);
        add(inner, &panel);
        front.move(3000, 3000, 900, 600);
        front.setBackStyle(1);
        front.setBackColor(rgb(255, 0, 0));
        back.move(3600, 3300, 900, 600);
        back.setBackStyle(1);
        back.setBackColor(rgb(0, 0, 255));
        button.move(120, 120, 1200, 450);
        button.setCaption(QStringLiteral("押す"));
        button.setStyle(1);
        button.setBackColor(rgb(128, 255, 128));
        // Tab indices 0 to 4 run button, memo, line, bar, inner; the focus test tabs from line
        // through bar to inner.
        button.setTabIndex(0);
        memo.move(120, 720, 1500, 1200);
        memo.setMultiLine(true);
        // MaxLength 5 lets "12", CR LF and "3" just fill the box.
        memo.setMaxLength(5);
        memo.setTabIndex(1);
        line.move(1800, 720, 1800, 360);
        line.setTabIndex(2);
        bar.move(120, 2100, 3000, 240);
        // 0 to 100 with a small change of 1 and a large change of 10, which the arrow, track and
        // key tests step by.
        bar.setRange(0, 100, 1, 10);
        bar.setTabIndex(3);
        panel.move(3900, 120, 1800, 1500);
        // inner's position is relative to panel, so hiding panel hides it too.
        inner.move(240, 360, 1200, 450);
        inner.setCaption(QStringLiteral("中"));
        inner.setTabIndex(4);
    }
    Label front{"front"};
    Label back{"back"};
    CommandButton button{"button"};
    TextBox memo{"memo"};
    TextBox line{"line"};
    HScrollBar bar{"bar"};
    Frame panel{"panel"};
    CommandButton inner{"inner"};
};

class Binding : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Binding creates the widgets; processing events before any test lets the window appear
        // before events are sent to it or it is grabbed.
        screen.bind(form);
        form.show();
        QApplication::processEvents();
        // Handlers are attached after the form is shown, so showing it adds nothing to events.
        const auto record = [this](const char* what) { return [this, what] { events << QString::fromLatin1(what); }; };
        form.button.MouseDown = [this](int b) { events << QStringLiteral("MouseDown %1").arg(b); };
        form.button.MouseUp = [this](int b) { events << QStringLiteral("MouseUp %1").arg(b); };
        form.button.Click = record("Click");
        form.inner.Click = record("inner Click");
        form.memo.Change = record("Change");
        form.line.Change = record("Change");
        form.bar.Scroll = record("Scroll");
        form.bar.Change = record("Change");
    }

    QWidget* widget(const Control& c) { return screen.widget(c); }

    // A press holds the button it names and a release holds none; sendEvent delivers the event at
    // once, so the model has reacted when this returns.
    static void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static void click(QWidget* w, QPoint at)
    {
        mouse(w, QEvent::MouseButtonPress, at);
        mouse(w, QEvent::MouseButtonRelease, at);
    }
    static void click(QWidget* w) { click(w, w->rect().center()); }

    // A key as the keyboard delivers it: to whatever widget Qt has focused.
    static void key(int code, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, code, mods, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, code, mods, text);
        QApplication::sendEvent(target, &release);
    }
    // A newline is sent as Return; any other character is sent with its upper-case key code and
    // itself as text, so 'x' becomes Key_X with "x".
    static void typeText(const QString& text)
    {
        for (QChar c : text) {
            if (c == u'\n')
                key(Qt::Key_Return);
            else
                key(c.toUpper().unicode(), QString(c));
        }
    }

    // Grabs the whole window each time, so the pixel reflects the latest model changes.
    QColor pixelAt(QPoint at) { return screen.window(form)->grab().toImage().pixelColor(at); }

    // Members are built in this order: form and screen both take the desktop, so desktop comes
    // first.
    Desktop desktop;
    TestForm form{desktop};
    Screen screen{desktop};
    QStringList events;
};

// A left click is button 1 and also moves focus both in the model and in Qt; a right click is
// button 2 and gives no Click.
TEST_F(Binding, ARealClickReachesTheButtonsEventsInOrder)
{
    click(widget(form.button));
    EXPECT_EQ(events, (QStringList{"MouseDown 1", "MouseUp 1", "Click"}));
    EXPECT_EQ(desktop.focus(), &form.button);
    EXPECT_EQ(QApplication::focusWidget(), widget(form.button));

    // Another mouse button presses and releases, but clicks nothing.
    events.clear();
    mouse(widget(form.button), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    mouse(widget(form.button), QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    EXPECT_EQ(events, (QStringList{"MouseDown 2", "MouseUp 2"}));
}

// Letting go 40 pixels to the right of the button raises MouseUp but no Click.
TEST_F(Binding, APressHeldOnTheButtonRaisesOnlyMouseDownUntilReleased)
{
    QWidget* w = widget(form.button);
    mouse(w, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(events, QStringList{"MouseDown 1"});
    // Let go outside the button: the press ends without a click.
    mouse(w, QEvent::MouseButtonRelease, {w->width() + 40, 5});
    EXPECT_EQ(events, (QStringList{"MouseDown 1", "MouseUp 1"}));
}

// "12\n3" gives four changes, one per key with Enter as one; the model keeps CR LF where the
// widget shows a bare line break.
TEST_F(Binding, TypedKeysReachTheMultiLineBoxOneChangePerKeyWithinMaxLength)
{
    ASSERT_TRUE(form.memo.setFocus());
    ASSERT_EQ(QApplication::focusWidget(), widget(form.memo));
    typeText(QStringLiteral("12\n3"));
    EXPECT_EQ(form.memo.text(), QStringLiteral("12\r\n3"));
    EXPECT_EQ(events.size(), 4);
    // The box is full: CR LF counts two against MaxLength 5.
    typeText(QStringLiteral("4\n"));
    EXPECT_EQ(form.memo.text(), QStringLiteral("12\r\n3"));
    EXPECT_EQ(events.size(), 4);
    auto* shown = static_cast<QPlainTextEdit*>(widget(form.memo));
    EXPECT_EQ(shown->toPlainText(), QStringLiteral("12\n3"));
    // Backspace after a line break takes the whole CR LF once the 3 is gone.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(form.memo.text(), QStringLiteral("12"));
    EXPECT_EQ(events.size(), 6);
}

// A composition does not reach the model; a commit goes in like typed keys, one change per
// character, and with MaxLength 3 the second commit is refused.
TEST_F(Binding, AnInputMethodCommitTakesTheTypedKeysPath)
{
    form.memo.setMaxLength(3);
    ASSERT_TRUE(form.memo.setFocus());
    QInputMethodEvent composing(QStringLiteral("きお"), {});
    QApplication::sendEvent(QApplication::focusWidget(), &composing);
    EXPECT_TRUE(form.memo.text().isEmpty()) << "a composition in progress is not text yet";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("記憶力"));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    EXPECT_EQ(form.memo.text(), QStringLiteral("記憶力"));
    EXPECT_EQ(events.size(), 3);
    QInputMethodEvent more;
    more.setCommitString(QStringLiteral("です"));
    QApplication::sendEvent(QApplication::focusWidget(), &more);
    EXPECT_EQ(form.memo.text(), QStringLiteral("記憶力"));
    EXPECT_EQ(events.size(), 3);
}

// Cursor and selection moves in the widget update selStart and selLength; the insert, the deleted
// "bc" and the Home-Delete each count as one change, three in all.
TEST_F(Binding, EditingAwayFromTheEndChangesTheModelOnce)
{
    form.line.setText(QStringLiteral("abcd"));
    ASSERT_TRUE(form.line.setFocus());
    auto* edit = static_cast<QLineEdit*>(widget(form.line));
    events.clear();

    edit->setCursorPosition(1); // as a click between a and b does
    EXPECT_EQ(form.line.selStart(), 1);
    typeText(QStringLiteral("x"));
    EXPECT_EQ(form.line.text(), QStringLiteral("axbcd"));
    EXPECT_EQ(form.line.selStart(), 2);

    edit->setSelection(2, 2); // "bc"
    EXPECT_EQ(form.line.selLength(), 2);
    key(Qt::Key_Delete);
    EXPECT_EQ(form.line.text(), QStringLiteral("axd"));
    key(Qt::Key_Home);
    key(Qt::Key_Delete);
    EXPECT_EQ(form.line.text(), QStringLiteral("xd"));
    EXPECT_EQ(events.size(), 3);
    EXPECT_EQ(edit->text(), form.line.text());

    // Enter means nothing to a single-line box; undo is not a way around the model.
    key(Qt::Key_Return);
    key(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
    EXPECT_EQ(form.line.text(), QStringLiteral("xd"));
    EXPECT_EQ(events.size(), 3);
}

TEST_F(Binding, ModelChangesReachTheWidgets)
{
    auto* button = static_cast<QAbstractButton*>(widget(form.button));
    form.button.setCaption(QStringLiteral("始める"));
    EXPECT_EQ(button->text(), QStringLiteral("始める"));
    form.button.setToolTipText(QStringLiteral("始めます"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("始めます"));
    form.button.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());

    // Hiding panel hides inner's widget too; showing panel shows it again.
    form.panel.setVisible(false);
    EXPECT_FALSE(widget(form.panel)->isVisible());
    EXPECT_FALSE(widget(form.inner)->isVisible());
    form.panel.setVisible(true);
    EXPECT_TRUE(widget(form.inner)->isVisible());

    form.line.setText(QStringLiteral("無名"));
    EXPECT_EQ(static_cast<QLineEdit*>(widget(form.line))->text(), QStringLiteral("無名"));
    form.bar.setValue(40);
    EXPECT_EQ(static_cast<QScrollBar*>(widget(form.bar))->value(), 40);

    // Colours: the window's background and an opaque label's, at 15 twips a pixel.
    form.setBackColor(rgb(0, 128, 255));
    EXPECT_EQ(pixelAt({2, 290}), QColor(0, 128, 255));
    form.front.setBackColor(rgb(255, 255, 0));
    EXPECT_EQ(pixelAt({205, 205}), QColor(255, 255, 0));
    form.front.setVisible(false);
    EXPECT_EQ(pixelAt({205, 205}), QColor(0, 128, 255));
}

// The grabbed image after emptying and refilling must equal the one taken before, so the reset
// leaves nothing different on screen.
TEST_F(Binding, AnEmptiedMultiLineBoxShowsItsNextTextAsItShowedItBefore)
{
    // Emptying resets the box's document; its font, margin and colours stay.
    auto* memo = static_cast<QPlainTextEdit*>(widget(form.memo));
    form.memo.setText(QStringLiteral("1234\r\n無名"));
    const QImage before = memo->grab().toImage();
    const QFont font = memo->document()->defaultFont();
    form.memo.setText(QString());
    EXPECT_EQ(memo->toPlainText(), QString());
    form.memo.setText(QStringLiteral("1234\r\n無名"));
    EXPECT_EQ(memo->document()->defaultFont(), font);
    EXPECT_EQ(memo->document()->documentMargin(), 1);
    EXPECT_EQ(memo->grab().toImage(), before);
}

// Text, font and selection set while hidden are applied to the widget on showing, and no event
// comes back from it: the model keeps its text and selStart.
TEST_F(Binding, AHiddenBoxShowsItsLatestTextFontAndSelectionOnceShown)
{
    auto* edit = static_cast<QLineEdit*>(widget(form.line));
    form.line.setVisible(false);
    form.line.setText(QStringLiteral("先に"));
    form.line.setFontSize(20);
    form.line.setText(QStringLiteral("無名の人"));
    form.line.setSelStart(1);
    form.line.setSelLength(2);
    events.clear();
    form.line.setVisible(true);
    EXPECT_EQ(edit->text(), QStringLiteral("無名の人"));
    EXPECT_EQ(edit->font(), boxFontFor(form.line));
    EXPECT_EQ(edit->selectionStart(), 1);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("名の"));
    // Nothing of the showing went back to the model as an edit.
    EXPECT_EQ(form.line.text(), QStringLiteral("無名の人"));
    EXPECT_EQ(form.line.selStart(), 1);
    EXPECT_EQ(events, QStringList());
}

// 250,230 lies in both labels and shows front's red, 280,250 only in back, and 210,210 only in
// front.
TEST_F(Binding, LightweightControlsStackTheEarlierOverTheLater)
{
    // front (200..260, 200..240) is added before back (240..300, 220..260).
    EXPECT_EQ(pixelAt({250, 230}), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt({280, 250}), QColor(0, 0, 255));
    EXPECT_EQ(pixelAt({210, 210}), QColor(255, 0, 0));
}

// With back hidden, the front rectangle has no black pixels until the caption is set, then more
// than 20.
TEST_F(Binding, ALabelCaptionIsDrawnInItsForeColor)
{
    form.back.setVisible(false);
    form.front.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 24);
    form.front.setForeColor(rgb(0, 0, 0));
    const auto darkPixels = [this] {
        const QImage img = screen.window(form)->grab().toImage();
        int dark = 0;
        for (int y = 200; y < 240; ++y)
            for (int x = 200; x < 260; ++x)
                dark += img.pixelColor(x, y) == QColor(0, 0, 0);
        return dark;
    };
    EXPECT_EQ(darkPixels(), 0);
    form.front.setCaption(QStringLiteral("数"));
    EXPECT_GT(darkPixels(), 20);
}

// The thumb is dragged 10 pixels at a time to 60 with the left button held; the value follows
// during the moves, Scroll comes first, and a single Change comes only on release.
TEST_F(Binding, ADraggedThumbRaisesScrollWhileMovingAndChangeOnceWhenLetGo)
{
    auto* bar = static_cast<ScrollBarWidget*>(widget(form.bar));
    const QPoint start = bar->thumbRect().center();
    mouse(bar, QEvent::MouseButtonPress, start);
    for (int dx = 10; dx <= 60; dx += 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
                         QPointF(bar->mapToGlobal(start + QPoint(dx, 0))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
    }
    EXPECT_GT(form.bar.value(), 0) << "the value follows the thumb";
    EXPECT_FALSE(events.contains(QStringLiteral("Change")));
    mouse(bar, QEvent::MouseButtonRelease, start + QPoint(60, 0));
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events.front(), QStringLiteral("Scroll"));
    EXPECT_EQ(events.back(), QStringLiteral("Change"));
    EXPECT_EQ(events.count(QStringLiteral("Change")), 1);
    EXPECT_EQ(bar->value(), form.bar.value());
}

// The arrows are taken as squares as wide as the bar's height: the right arrow adds 1, the track
// right of the thumb adds 10 and the left arrow takes 1, for 0, 1, 11, 10 and one Change each.
TEST_F(Binding, ArrowsAndTrackMoveBySmallAndLargeChange)
{
    auto* bar = static_cast<ScrollBarWidget*>(widget(form.bar));
    const int h = bar->height();
    click(bar, {bar->width() - h / 2, h / 2}); // the right arrow
    EXPECT_EQ(form.bar.value(), 1);
    click(bar, {bar->width() - h - 4, h / 2}); // the track right of the thumb
    EXPECT_EQ(form.bar.value(), 11);
    click(bar, {h / 2, h / 2}); // the left arrow
    EXPECT_EQ(form.bar.value(), 10);
    EXPECT_EQ(events, (QStringList{"Change", "Change", "Change"}));
    EXPECT_EQ(bar->value(), 10);
}

// From 50, Right and Up add the small change, Left and Down take it, PageUp and PageDown move by
// 10, and Home and End go to 0 and 100; each key raises exactly one Change.
TEST_F(Binding, KeysMoveTheValueTheWayTheThumbGoes)
{
    ASSERT_TRUE(form.bar.setFocus());
    struct Case {
        Qt::Key key;
        int expected; // from 50
    };
    for (const Case& c : {Case{Qt::Key_Right, 51}, Case{Qt::Key_Up, 51}, Case{Qt::Key_Left, 49},
                          Case{Qt::Key_Down, 49}, Case{Qt::Key_PageUp, 60}, Case{Qt::Key_PageDown, 40},
                          Case{Qt::Key_Home, 0}, Case{Qt::Key_End, 100}}) {
        form.bar.setValue(50);
        events.clear();
        key(c.key);
        EXPECT_EQ(form.bar.value(), c.expected) << c.key;
        EXPECT_EQ(events, QStringList{"Change"}) << c.key;
        EXPECT_EQ(static_cast<QScrollBar*>(widget(form.bar))->value(), c.expected) << c.key;
    }
}

// A click on a hidden frame's control raises nothing and it cannot take focus; once the frame is
// shown, the same click reaches inner.
TEST_F(Binding, AHiddenFramesControlsTakeNoInput)
{
    form.panel.setVisible(false);
    click(widget(form.inner));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(form.inner.setFocus());
    form.panel.setVisible(true);
    click(widget(form.inner));
    EXPECT_EQ(events, QStringList{"inner Click"});
}

// Tab follows the tab numbers from line (2) to bar (3) to inner (4); hiding panel then clears the
// model's focus, leaving Qt's focus on nothing or on the window.
TEST_F(Binding, FocusAgreesBothWaysAndTabFollowsTheTabIndex)
{
    ASSERT_TRUE(form.line.setFocus());
    EXPECT_EQ(QApplication::focusWidget(), widget(form.line));
    key(Qt::Key_Tab);
    EXPECT_EQ(desktop.focus(), &form.bar);
    key(Qt::Key_Tab);
    EXPECT_EQ(desktop.focus(), &form.inner);
    // A control that disappears leaves no widget with Qt's focus either.
    form.panel.setVisible(false);
    EXPECT_EQ(desktop.focus(), nullptr);
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == nullptr || focused == screen.window(form)) << focused;
}

// A click sent to the window itself raises the form's Click; one on the panel's widget raises
// nothing.
TEST_F(Binding, AClickOnTheBareWindowIsTheWindowsClick)
{
    form.Click = [this] { events << QStringLiteral("frm Click"); };
    click(screen.window(form), {300, 20});
    click(widget(form.panel)); // a frame keeps its clicks
    EXPECT_EQ(events, QStringList{"frm Click"});
}

// Closing calls closeRequested once with this form and does not hide the window; what happens next
// is up to the handler.
TEST_F(Binding, TheCloseBoxAsksTheGameAndLeavesTheWindowToIt)
{
    int asked = 0;
    screen.closeRequested = [&](Form& f) {
        EXPECT_EQ(&f, &form);
        ++asked;
    };
    screen.window(form)->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(screen.window(form)->isVisible());
}

// A 500 by 400 pixel resize is reported as 7500 by 6000 twips plus the frame; the model's own
// resize raises one Resize and the widget does not send it back a second time.
TEST_F(Binding, AResizedWindowTellsTheModelItsOuterSize)
{
    int resized = 0;
    form.Resize = [&] { ++resized; };
    screen.window(form)->resize(500, 400);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(form.width(), 500 * 15 + kFrameWidthTwips);
    EXPECT_EQ(form.height(), 400 * 15 + kFrameHeightTwips);
    // A size the model sets is not echoed back as a second Resize.
    form.resize(7000, 6000);
    QApplication::processEvents();
    EXPECT_EQ(resized, 2);
    EXPECT_EQ(form.width(), 7000);
}

// Real Qt timers at a 5 ms interval: the handler stops its own timer on the third tick, and a
// nonzero interval starts it again.
TEST(QtTimers, TickUntilTheirOwnHandlerStopsThem)
{
    QtTimerService timers;
    Desktop desktop;
    desktop.timers = &timers;
    Form form(QStringLiteral("frm"), desktop);
    TimerControl tmr("tmr");
    form.add(tmr);
    int ticks = 0;
    tmr.Timer = [&] {
        // A tick handler that stops its own timer, as the presentation's last tick does.
        if (++ticks == 3) tmr.setInterval(0);
    };
    tmr.setInterval(5);
    QElapsedTimer waited;
    waited.start();
    // The wait is bounded at 10 seconds, so a timer that never ticks fails the test instead of
    // hanging it.
    while (ticks < 3 && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timers.running(tmr));
    tmr.setInterval(100000);
    EXPECT_TRUE(timers.running(tmr));
    tmr.setInterval(0);
    EXPECT_FALSE(timers.running(tmr));
}

} // namespace
} // namespace hn::ui
