/*
 * Builds the result line shown after a trial and the score record kept for it. The mode of the
 * main window decides the trial kind, its label and how the shown time is counted. The player's
 * name comes from whichever name frame is visible. The caption of lblKekka is then set and
 * centred, s.seiseki is composed, and both appendScoreRecord and announceScoredTrial receive the
 * game.
 */
#include "game/game.h"
#include "engine/trial_handlers.h"
#include "engine/score_list.h"
#include "game/numbers.h"

#include <cmath>

namespace hn {

namespace {

// Picks a verdict by how many of k were missed: a negative count, zero, then the bands 1–2, 3–4
// and 5–6, and anything above 6.
QString verdictFor(int16_t aka)
{
    if (aka < 0) return QStringLiteral("？？ ありえない！");
    if (aka == 0) return QStringLiteral("おめでとう！");
    if (aka <= 2) return QStringLiteral("おしい！");
    if (aka <= 4) return QStringLiteral("よっく見て！");
    if (aka <= 6) return QStringLiteral("もっと遅くしないと‥");
    return QStringLiteral("だいじょうぶ？");
}

// Display time counts in tenths of a second, any rest below a tenth dropped.
double tenths(int16_t ms) { return std::floor(ms / 100.0); }

}  // namespace

void ShowVerdict(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;

    const QString verdict = verdictFor(s.aka);

    // Picture and word trials showed every item for t; a number trial showed
    // the whole board for t once.
    QString mode;
    TrialKind kind = TrialKind::Number;
    float time = 0;
    if (f.inMode(Mode::Words)) {
        kind = TrialKind::Word;
        mode = QStringLiteral("字");
        // Total shown time: t = 1250 ms gives 12 tenths, times k = 8 gives 96, divided by 10 gives
        // 9.6 seconds.
        time = static_cast<float>(tenths(s.t) * s.k / 10);
    } else if (f.inMode(Mode::Pictures)) {
        kind = TrialKind::Picture;
        mode = QStringLiteral("絵");
        time = static_cast<float>(tenths(s.t) * s.k / 10);
    } else {
        mode = QStringLiteral("数");
        // A number trial is not multiplied by k: t = 1250 ms gives 1.2 seconds.
        time = static_cast<float>(tenths(s.t) / 10);
    }

    // If neither name frame is visible, s.mumei keeps its earlier value.
    if (f.fra4.visible())
        s.mumei = f.txtMei[0].text();
    else if (f.fra5.visible())
        s.mumei = f.txtMei[1].text();

    const auto right = static_cast<int16_t>(s.k - s.aka);
    const QString k = numberText(int32_t{s.k});
    const QString rightText = numberText(int32_t{right});

    f.lblKekka.setCaption(numberText(time) + QStringLiteral("秒  ") + k + QStringLiteral("個中 ") + rightText +
                          QStringLiteral("個正解　") + verdict);
    // Reads the label's width after the caption is set, because an autosized label resizes inside
    // setCaption.
    f.lblKekka.setLeft(f.fra2.width() / 2 - f.lblKekka.width() / 2);
    f.lblKekka.setVisible(true);

    QString peek;
    // The extra time is reported only for number trials with a positive t2.
    if (s.t2 > 0 && f.inMode(Mode::Numbers))
        peek = QStringLiteral("＋") + numberText(tenths(s.t2) / 10) + QStringLiteral("秒追加");

    // One decimal place: 7 right of 9 gives 777.77…, which rounds to 778, giving 77.8.
    const double percentage = roundHalfEven(static_cast<double>(right) / s.k * 1000) / 10;

    s.seiseki = QStringLiteral("（") + s.mumei + QStringLiteral("）,‥,［ ") + mode + QStringLiteral(" ］ ,") + k +
                QStringLiteral("個中－") + rightText + QStringLiteral("個正解, ") + numberText(percentage) +
                QStringLiteral("% ,‥,") + numberText(time) + QStringLiteral("秒,") + peek;
    appendScoreRecord(g);
    announceScoredTrial(g, kind, right, s.aka == 0);
}

}  // namespace hn
