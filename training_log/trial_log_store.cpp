/*
 * Holds the store's shared defaults and helpers: which problems count as passing, splitting rows
 * into pages, a paged read built on readAll, a plain sleep for awaitProgress, and the player's
 * message for each problem.
 */
#include "training_log/trial_log_store.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace hn::training {

bool passes(LogProblem problem)
{
    // Only these two are waited out; every other problem, Unavailable included, stops the log for
    // the run.
    return problem == LogProblem::Locked || problem == LogProblem::Full;
}

void handOut(std::span<const LoggedTrial> rows, TrialPages& pages)
{
    // Returning false from start ends the read before any page is handed on.
    if (!pages.start(rows.size())) return;
    // Example: 4500 rows go out as pages of 2000, 2000 and 500, in order.
    for (size_t first = 0; first < rows.size(); first += kPageRows)
        if (!pages.page(rows.subspan(first, std::min(kPageRows, rows.size() - first)))) return;
}

LogProblem TrialLogStore::readPages(TrialPages& pages)
{
    std::vector<LoggedTrial> rows;
    const LogProblem problem = readAll(rows);
    // On a failed read the pages get nothing, not even start.
    if (problem == LogProblem::None) handOut(rows, pages);
    return problem;
}

void TrialLogStore::awaitProgress(int ms)
{
    // Sleeps the full time even when nothing waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

QString problemMessage(LogProblem problem)
{
    switch (problem) {
    case LogProblem::None:
        return {};
    case LogProblem::Damaged:
        return QStringLiteral(
            "記録ファイルが壊れているのが見つかったので、この回はもう書き込みません。"
            "次に起動したとき、壊れたファイルをそのまま残して名前を変え、読み出せる試行を新しい記録に移します。");
    case LogProblem::Locked:
        return QStringLiteral("記録ファイルがほかのプログラムに使われていて、いまは書き込めません。"
                              "使えるようになりしだい、待っている試行を順に書き込みます。");
    case LogProblem::ReadOnly:
        return QStringLiteral("記録ファイルに書き込めません（読み取り専用です）。この回の記録は残しません。");
    case LogProblem::Full:
        return QStringLiteral("ディスクがいっぱいで、いまは記録を書き込めません。"
                              "空きができしだい、待っている試行を順に書き込みます。");
    case LogProblem::Newer:
        return QStringLiteral("記録ファイルは新しい版のホシナギで作られています。このままでは書き込めないので、"
                              "この回の記録は残しません。ファイルには手を付けていません。");
    case LogProblem::Foreign:
        return QStringLiteral("記録ファイルの中身がホシナギの練習記録の形をしていないので、"
                              "この回の記録は残しません。ファイルには手を付けていません。");
    case LogProblem::Unavailable:
        return QStringLiteral("記録ファイルを開けません。この回の記録は残しません。");
    }
    // Reached only by a value outside the listed enumerators.
    return {};
}

} // namespace hn::training
