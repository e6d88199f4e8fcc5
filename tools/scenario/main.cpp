// hoshinagi-scenario [FILE]: runs a scenario script against the game with no
// window on screen and prints what the script asks for.

#include "tools/scenario/runner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QFile in;
    if (argc > 1) {
        in.setFileName(QString::fromLocal8Bit(argv[1]));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "error: cannot open %s\n", argv[1]);
            return 2;
        }
    } else if (!in.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "error: cannot read standard input\n");
        return 2;
    }
    hn::scenario::Runner runner;
    std::fputs(runner.output.toUtf8().constData(), stdout);
    runner.output.clear();
    int lineNumber = 0;
    while (!in.atEnd()) {
        QByteArray bytes = in.readLine();
        if (bytes.endsWith('\n')) bytes.chop(1);
        const bool more = runner.runLine(QString::fromUtf8(bytes), ++lineNumber);
        std::fputs(runner.output.toUtf8().constData(), stdout);
        runner.output.clear();
        if (!more) break;
    }
    std::fflush(stdout);
    // The end of the script: the log's last trials are written first.
    const auto left = runner.finishLog();
    if (!left.trials.empty())
        std::fprintf(stderr, "note: %d trial(s) not written to the training log\n", int(left.trials.size()));
    if (!runner.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", runner.error.toUtf8().constData());
        return 2;
    }
    return 0;
}
