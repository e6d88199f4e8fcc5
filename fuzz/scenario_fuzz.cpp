// Runs arbitrary scripts through the scenario runner: a bad line must end in
// the runner's error, never in a crash or a hang.

#include "tools/scenario/runner.h"

#include <QCoreApplication>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "scenario_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = script.split(u'\n');
    // Long waits are the script's right, but a fuzzer only learns from short ones.
    for (const QString& line : lines)
        if (line.trimmed().startsWith(QStringLiteral("wait")) && line.size() > 12) return 0;
    hn::scenario::Runner runner;
    runner.run(lines);
    return 0;
}
