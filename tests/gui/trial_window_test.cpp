// A whole number trial in the real windows: the real start button, the real
// timers of the presentation, real key presses into the answer box and the
// real answer button.

#include "tests/gui/on_screen.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

namespace hn::ui {
namespace {

class RealTrial : public OnScreen {
protected:
    // Runs the event loop until `done` holds, for at most two seconds.
    bool waitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return done();
    }
    // A key as the keyboard delivers it: to whatever widget Qt has focused.
    static void key(QChar c)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
};

TEST_F(RealTrial, DigitsShowForTheDisplayTimeThenTheTypedAnswerIsJudged)
{
    MainWindow& f = game->windows.main;
    f.hsclKosu.setValue(5);
    f.hsclTime.setValue(100);
    // The board's digits 3 8 1 6 4 9 2 7 5: each draw is the digit of ⌊9r + 1⌋.
    for (int digit : {3, 8, 1, 6, 4, 9, 2, 7, 5}) random.queue((digit - 1) / 9.0 + 0.01);

    click(f.cmdStart);
    EXPECT_TRUE(f.lblSu[0].visible());
    EXPECT_EQ(f.lblSu[4].caption(), QStringLiteral("4"));
    ASSERT_TRUE(waitFor([&] { return f.fra5.visible(); })) << "the presentation never ended";
    EXPECT_FALSE(f.lblSu[0].visible());
    EXPECT_EQ(QApplication::focusWidget(), screen->widget(f.txtKotae));

    for (QChar c : QStringLiteral("38164")) key(c);
    EXPECT_EQ(f.txtKotae.text(), QStringLiteral("38164"));
    EXPECT_EQ(f.lblKotae[3].caption(), QStringLiteral("6"));
    // The answer box shows the digits three a line, like the rows of the board.
    auto* box = qobject_cast<QPlainTextEdit*>(screen->widget(f.txtKotae));
    ASSERT_NE(box, nullptr);
    const QTextLayout* lines = box->document()->firstBlock().layout();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->lineCount(), 2);
    EXPECT_EQ(lines->lineAt(0).textLength(), 3);

    click(f.cmdAns);
    EXPECT_TRUE(f.lblKekka.visible());
    EXPECT_EQ(f.lblKekka.caption(), QStringLiteral("0.1秒  5個中 5個正解\u3000おめでとう！"));
    // The board draws the verdict: the result line's strip is no longer plain board.
    QWidget* board = screen->widget(f.fra2);
    ASSERT_NE(board, nullptr);
    const QImage shot = board->grab().toImage();
    const QRect strip(int(f.lblKekka.left() / 15), int(f.lblKekka.top() / 15), int(f.lblKekka.width() / 15),
                      int(f.lblKekka.height() / 15));
    const QRgb plain = shot.pixel(2, 2);
    bool drawn = false;
    for (int y = strip.top(); y <= strip.bottom() && !drawn; ++y)
        for (int x = strip.left(); x <= strip.right() && !drawn; ++x)
            drawn = shot.valid(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()) &&
                    shot.pixel(x * shot.devicePixelRatio(), y * shot.devicePixelRatio()) != plain;
    EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace hn::ui
