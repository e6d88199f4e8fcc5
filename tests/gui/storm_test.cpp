// The real windows under a storm of wheel turns and clicks while the real
// timers run a presentation, then an input method committing more than the
// answer box takes. The widgets must stay in step with the model, the score
// list must only grow, and the next trial must score as usual.

#include "tests/gui/on_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <random>
#include <set>

namespace hn::ui {
namespace {

class StormOnScreen : public OnScreen {
protected:
    StormOnScreen()
    {
        // The storm is the same every run: its trials draw from a fixed seed.
        std::mt19937 engine(11);
        std::uniform_real_distribution<double> uniform(0, 1);
        for (int i = 0; i < 50000; ++i) random.queue(uniform(engine));
        QApplication::processEvents();
    }

    QWidget* widget(const Control& c) { return screen->widget(c); }

    void wheel(const HScrollBar& bar, int notches)
    {
        QWidget* w = widget(bar);
        ASSERT_NE(w, nullptr);
        const QPointF at = QRectF(w->rect()).center();
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
    // Lets the real timers tick for about `ms` milliseconds.
    static void spin(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        } while (clock.elapsed() < ms);
    }
    // Spins until `done` holds, for at most `ms` milliseconds.
    template <class F> static bool spinUntil(F done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms) return false;
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return true;
    }

};

TEST_F(StormOnScreen, WheelsAndClicksDuringAPresentationThenAnInputMethodAtMaxLength)
{
    MainWindow& f = game->windows.main;
    // A record to keep, then a presentation of nine digits.
    f.hsclKosu.setValue(1);
    f.hsclTime.setValue(100);
    click(f.cmdStart);
    ASSERT_TRUE(spinUntil([&] { return f.fra5.visible(); }, 5000));
    f.txtKotae.setText(QStringLiteral("1"));
    click(f.cmdAns);
    ASSERT_EQ(game->state.test.ban, 1);
    f.hsclKosu.setValue(9);
    click(f.cmdStart);

    std::mt19937 pick(3);
    const auto below = [&](int n) { return static_cast<int>(pick() % static_cast<uint32_t>(n)); };
    std::set<int> counts; // the item counts the wheel went through
    for (int step = 0; step < 600 && !HasFailure(); ++step) {
        const QString kept = game->state.test.Itiran;
        switch (below(10)) {
        case 0:
        case 1:
            wheel(f.hsclKosu, below(2) ? 1 : -1);
            break;
        case 2:
        case 3:
            wheel(f.hsclTime, below(7) - 3);
            break;
        case 4:
            click(f.cmdStart);
            break;
        case 5:
            click(f.cmdAns);
            break;
        case 6:
            click(f.opt2[below(3)]);
            break;
        case 7:
            click(f.opt1[below(3)]);
            break;
        case 8:
            click(below(2) ? f.cmdLin : f.cmdDou);
            break;
        case 9:
            spin(below(30));
            break;
        }
        QApplication::processEvents();
        ASSERT_TRUE(game->state.test.Itiran.startsWith(kept));
        ASSERT_EQ(game->state.test.k, f.hsclKosu.value());
        ASSERT_EQ(game->state.test.t, f.hsclTime.value());
        ASSERT_EQ(static_cast<QScrollBar*>(widget(f.hsclKosu))->value(), f.hsclKosu.value());
        ASSERT_EQ(static_cast<QScrollBar*>(widget(f.hsclTime))->value(), f.hsclTime.value());
        counts.insert(f.hsclKosu.value());
    }
    EXPECT_GT(counts.size(), 3u);

    // A number trial of three digits; the input method commits more than fits.
    click(f.opt2[2]);
    f.hsclKosu.setValue(3);
    f.hsclTime.setValue(100);
    click(f.cmdStart);
    ASSERT_TRUE(spinUntil([&] { return f.fra5.visible() && game->windows.desktop.focus() == &f.txtKotae; }, 5000));
    QString digits;
    for (int i = 0; i < 3; ++i)
        digits += f.lblSu[i].caption();
    const auto commit = [](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    commit(digits.left(2) + QString::fromUtf16(u"\U0001F600"));
    EXPECT_EQ(f.txtKotae.text(), digits.left(2)) << "no half of a surrogate pair";
    commit(digits.right(1) + QStringLiteral("99"));
    EXPECT_EQ(f.txtKotae.text(), digits);
    auto* shown = qobject_cast<QPlainTextEdit*>(widget(f.txtKotae));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->toPlainText(), digits);

    const int16_t ban = game->state.test.ban;
    click(f.cmdAns);
    EXPECT_EQ(game->state.test.ban, ban + 1);
    EXPECT_TRUE(f.lblKekka.caption().endsWith(QStringLiteral("おめでとう！"))) << f.lblKekka.caption().toStdString();
}

} // namespace
} // namespace hn::ui
