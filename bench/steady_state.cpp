// bench_steady_state [--trials N]: whether the game's memory stays flat over
// a long session. The game runs with its real windows on Qt's offscreen
// platform, painting every step, while a script plays N (1,000 unless given)
// whole trials of each mode: start, the presentation tick by tick, the
// answer (typed digits, or the self-score) and the verdict. Time is a virtual
// clock, so the trials take only as long as the computer needs.
//
// The only thing a trial should leave behind is its line in the score list.
// So the resident memory after each mode's trials may grow by at most the
// memory of the score list's text those trials added (two bytes a character).
// Two hundred trials of every mode run first, untimed and unmeasured, so that
// fonts, glyph caches and the decoded pictures are already in place.

#include "bench/bench_common.h"
#include "bench/bench_program.h"

#include "forms/player.h"
#include "forms/virtual_clock.h"
#include "platform/controls/units.h"

#include <QApplication>

#include <cstring>
#include <malloc.h>
#include <random>

namespace {

enum class Mode { Number, Picture, Word };

constexpr int kCount = 9;
constexpr int kTime = 200;

// Bytes the program's heap holds in live blocks. Unlike the resident memory it
// does not count freed blocks that the allocator keeps for later.
long heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>(info.uordblks + info.hblkhd);
}

void settle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Advances the clock one tick at a time and lets the windows paint after each.
void present(hn::VirtualClock& clock, int ticks, int interval)
{
    for (int i = 0; i < ticks; ++i) {
        clock.advance(interval);
        settle();
    }
}

class Session {
public:
    explicit Session(bench::Program& program, hn::VirtualClock& clock) : program_(program), clock_(clock) {}

    void select(Mode mode)
    {
        hn::MainWindow& f = program_.f();
        hn::player::click(f.opt2[mode == Mode::Number ? 2 : mode == Mode::Picture ? 1 : 0]);
        hn::player::drag(f.hsclKosu, kCount);
        hn::player::drag(f.hsclTime, kTime);
        settle();
    }

    // One whole trial; false when it made no record.
    bool trial(Mode mode)
    {
        hn::Game& g = program_.game();
        hn::MainWindow& f = g.windows.main;
        const int before = g.state.test.ban;
        hn::player::click(f.cmdStart);
        settle();
        if (mode == Mode::Number) {
            present(clock_, kTime / 50, 50);
            // Mostly right, now and then a digit wrong, as a player answers.
            QString answer;
            for (int i = 0; i < kCount; ++i)
                answer += f.lblSu[i].caption();
            if (random_() % 3 == 0) answer[random_() % kCount] = QLatin1Char('0');
            hn::player::type(g.windows.desktop, answer);
            settle();
            hn::player::click(f.cmdAns);
        } else {
            present(clock_, kCount + 1, kTime);
            hn::player::click(f.cmdAns);
            settle();
            hn::player::type(g.windows.desktop, QString::number(1 + random_() % kCount));
        }
        settle();
        return g.state.test.ban == before + 1;
    }

private:
    bench::Program& program_;
    hn::VirtualClock& clock_;
    std::mt19937 random_{2024};
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int trials = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--trials") == 0) trials = std::max(1, std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    hn::ui::installFonts();

    hn::VirtualClock clock;
    bench::Program program(clock);
    Session session(program, clock);
    settle();

    const std::pair<Mode, const char*> modes[] = {
        {Mode::Number, "number"}, {Mode::Picture, "picture"}, {Mode::Word, "word"}};
    // Enough trials that every word and picture of the pools has almost
    // surely been drawn once (1,800 draws from a hundred built-in pictures
    // miss a given one with a chance of about one in a hundred million), so
    // that the glyph cache and the decoded drawings hold what they ever will.
    for (const auto& [mode, name] : modes) {
        session.select(mode);
        for (int i = 0; i < 200; ++i)
            session.trial(mode);
    }

    // The first reading of the resident memory pages in the code that reads
    // it, and those pages would count as the first mode's growth.
    bench::residentKiB();
    int failed = 0;
    const QString& list = program.game().state.test.Itiran;
    for (const auto& [mode, name] : modes) {
        session.select(mode);
        const long residentBefore = bench::residentKiB();
        const long heapBefore = heapInUse();
        const qsizetype textBefore = list.size(), blockBefore = list.capacity();
        for (int i = 0; i < trials; ++i)
            failed += !session.trial(mode);
        const long grown = bench::residentKiB() - residentBefore;
        const double textKiB = static_cast<double>(list.size() - textBefore) * 2 / 1024.0;
        // The list's text lives in one block that doubles as it fills.
        const double blockKiB = static_cast<double>(list.capacity() - blockBefore) * 2 / 1024.0;
        const double heapKiB = static_cast<double>(heapInUse() - heapBefore) / 1024.0;
        std::fprintf(stderr,
                     "%s: %d trials, resident %ld -> %ld KiB, heap in use %+.1f KiB, list text %+.1f KiB, list block "
                     "%+.1f KiB\n",
                     name, trials, residentBefore, residentBefore + grown, heapKiB, textKiB, blockKiB);
        bench::row(bench::format("resident growth over %d %s trials (KiB)", trials, name), bench::format("%ld", grown),
                   bench::format("<= %.0f (score list text)", textKiB), bench::format("%.0f text", textKiB),
                   bench::ratio(static_cast<double>(grown), textKiB));
        bench::row(bench::format("  heap in use beyond the score list's block (KiB)"),
                   bench::format("%+.0f", heapKiB - blockKiB), "about 0 (nothing kept)",
                   bench::format("%+.0f list block", blockKiB), "-");
    }
    if (failed) std::fprintf(stderr, "%d trials made no record\n", failed);
    return failed ? 1 : 0;
}
