#include "game/game.h"
#include "engine/trial_handlers.h"
#include "engine/score_list.h"
#include "game/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hn {

namespace {

const QString kFlashTip = QStringLiteral("単語の代わりに数字を入れるとフラッシュ暗算になります");

// The filler that right-aligns the shorter total. It is no digit, so a padded
// text reads as 0 and differs from every digit at the padded places.
constexpr char16_t kFiller = u'・';

// Shown in place of a total that is past the largest 64-bit float (nine
// numbers near 1e308): such a total has no digits, so no answer can match it.
const QString kOverflowedTotal = QStringLiteral("桁あふれ");

struct Judgement {
    int16_t wrongDigits = 0;
    bool agree = false;
};

// A pasted text of more than 32767 characters is the only way past the
// 16-bit count; it stays at the largest count instead of turning negative.
int16_t countOf(qsizetype count)
{
    return static_cast<int16_t>(std::min<qsizetype>(count, std::numeric_limits<int16_t>::max()));
}

Judgement judge(double total, QString typed)
{
    if (!std::isfinite(total)) {
        // Nothing to line the typed digits up with: every one of them is
        // wrong, and an empty answer misses the one total there was.
        return {countOf(std::max<qsizetype>(typed.size(), 1)), false};
    }
    QString correct = numberText(total);
    if (correct.size() > typed.size())
        typed.prepend(QString(correct.size() - typed.size(), QChar(kFiller)));
    else
        correct.prepend(QString(typed.size() - correct.size(), QChar(kFiller)));

    // Ones against ones, tens against tens: both texts now end together.
    qsizetype differing = 0;
    for (qsizetype p = correct.size() - 1; p >= 0; --p)
        if (correct[p] != typed[p]) ++differing;
    return {countOf(differing), leadingValue(typed) == leadingValue(correct)};
}

}  // namespace

void cmdKei_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    if (!g.state.memory.anzan) {
        f.fra4.setVisible(false);
        f.fra6.setVisible(true);
        f.lblfr6hantei.setCaption(QStringLiteral("数字が出るときだけです"));
        f.cmdKei.setToolTipText(QStringLiteral("もう一度クリックすると戻ります"));
        f.cmdKei.setCaption(QStringLiteral("戻"));
    } else {
        f.fra4.setVisible(true);
        f.fra6.setVisible(false);
        f.cmdKei.setToolTipText(kFlashTip);
        f.cmdKei.setCaption(QStringLiteral("Fls"));
    }
    g.state.memory.anzan = !g.state.memory.anzan;
}

void ShowFlashVerdict(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;

    const Judgement judgement = judge(s.fra6kei, f.txtfra8kei.text());
    const double time = std::floor(s.t / 100.0) * s.k / 10;
    s.mumei = f.txtMei[2].text();

    const bool agree = judgement.agree;
    const QString verdict = agree ? QStringLiteral("正解です！")
                                  : numberText(int32_t{judgement.wrongDigits}) + QStringLiteral("個 間違いです");

    const QString suji = numberText(int32_t{s.suji});
    const QString timeText = numberText(time);
    f.lblfr6hantei.setCaption(suji + QStringLiteral("口－") + timeText + QStringLiteral("秒 ") + verdict);

    s.seiseki = QStringLiteral("（") + s.mumei + QStringLiteral("）,‥,［フラッシュ暗算］ ,") + suji +
                QStringLiteral("口,‥,‥,") + timeText + QStringLiteral("秒 ,") + verdict;
    appendScoreRecord(g);
    announceScoredTrial(g, TrialKind::Flash, agree ? 1 : 0, agree);
}

void ShowFlashTotal(Game& g)
{
    const double total = g.state.test.fra6kei;
    g.windows.main.lblfra6seikai.setCaption(std::isfinite(total) ? numberText(total) : kOverflowedTotal);
}

}  // namespace hn
