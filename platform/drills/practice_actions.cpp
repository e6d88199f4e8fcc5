/*
 * Wires the practice menu entry, the session's callbacks and adaptive training's changes to the
 * status line under the game and to modal dialogs. A finished session refreshes the status, is
 * stored through endSession and has its summary shown. session, log and adaptive are captured by
 * reference and must outlive these handlers.
 */
#include "platform/drills/practice_actions.h"

#include "platform/drills/practice_dialog.h"
#include "platform/frame/game_window.h"
#include "platform/menus/menu_bar.h"
#include "training_log/trial_log.h"

#include <QAction>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace hn::ui {

QString endSession(const PracticeSummary& summary, training::TrainingLog& log)
{
    std::optional<PracticeSummary> last;
    // With the log off or failing, the summary goes without a comparison and nothing is kept.
    if (log.writing() && summary.trials > 0) {
        // Read before saving, so the comparison is with the previous session of this kind and not
        // with the one just ended.
        log.store()->lastSession(summary.kind, last);
        log.store()->saveSession(summary);
    }
    return summaryText(summary, last);
}

void bindPractice(MenuBar& menus, PracticeSession& session, training::TrainingLog& log, GameWindow& frame,
                  AdaptiveTraining& adaptive, std::function<void()> openDrill, std::function<QWidget*()> parent)
{
    QPointer<GameWindow> window(&frame);
    // Skips empty texts and joins the rest with an ideographic space; the QPointer makes it do
    // nothing once the frame is gone.
    const auto showStatus = [window, &session, &adaptive] {
        if (!window) return;
        QStringList parts;
        for (const QString& part : {adaptive.statusText(), session.progressText()})
            if (!part.isEmpty()) parts.append(part);
        window->setStatusText(parts.join(QStringLiteral("　")));
    };
    // Any handler already set keeps running, and runs first, before the status is redrawn.
    adaptive.changed = [showStatus, before = adaptive.changed] {
        if (before) before();
        showStatus();
    };
    session.progressed = showStatus;
    session.finished = [showStatus, &log, parent](const PracticeSummary& summary) {
        showStatus();
        const QString text = endSession(summary, log);
        QMessageBox::information(parent ? parent() : nullptr, QStringLiteral("練習のまとめ"), text);
    };
    // While a session runs, the menu only offers to finish it; otherwise an accepted dialog begins
    // the new plan.
    MenuBar::connect(*menus.practice, [&session, openDrill, parent](bool) {
        PracticePlan plan = session.plan();
        if (session.running()) {
            const auto answer = QMessageBox::question(parent ? parent() : nullptr, QStringLiteral("練習メニュー"),
                                                      session.progressText() +
                                                          QStringLiteral("\n\nこの練習を終えて、まとめを見ますか。"));
            if (answer == QMessageBox::Yes) session.finish();
            return;
        }
        PracticeDialog dialog(plan, parent ? parent() : nullptr);
        if (dialog.exec() != QDialog::Accepted) return;
        session.begin(dialog.plan());
        if (dialog.plan().kind == TrialKind::Drill && openDrill) openDrill();
    });
}

} // namespace hn::ui
