#include "training_log/trial_log_store.h"

namespace hn::training {

QString problemMessage(LogProblem problem)
{
    switch (problem) {
    case LogProblem::None:
        return {};
    case LogProblem::Damaged:
        return QStringLiteral("記録ファイルが壊れています。壊れたファイルは名前を変えて残しました。"
                              "この回の記録は残しません。次に起動したとき新しい記録を始めます。");
    case LogProblem::Locked:
        return QStringLiteral("記録ファイルがほかのプログラムに使われていて書き込めません。この回の記録は残しません。");
    case LogProblem::ReadOnly:
        return QStringLiteral("記録ファイルに書き込めません（読み取り専用です）。この回の記録は残しません。");
    case LogProblem::Full:
        return QStringLiteral("ディスクがいっぱいで記録を書き込めません。この回の記録は残しません。");
    case LogProblem::Newer:
        return QStringLiteral("記録ファイルは新しい版のホシナギで作られています。このままでは書き込めないので、"
                              "この回の記録は残しません。");
    case LogProblem::Unavailable:
        return QStringLiteral("記録ファイルを開けません。この回の記録は残しません。");
    }
    return {};
}

} // namespace hn::training
