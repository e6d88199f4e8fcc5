// bench_word_list [RUNS]: how long the word list reader takes, against the
// floor of any line reader (the same stream's bytes searched for line ends
// and nothing more), and how much memory it holds while it reads.
//
// Each figure is the median of RUNS runs (9 unless given). The files come
// from a stream that repeats a pattern, so no file and no copy of it takes
// memory beside the reader's own:
//   - a list of 100 Shift_JIS words, the usual case;
//   - comment lines of plain ASCII up to the reading limit, the longest read
//     a list can ask for, where no word ever decides the encoding;
//   - lines of one NUL up to the limit: the most lines that are neither
//     comments nor words, each decoded to find it gives no word;
//   - one line as long as the reading limit, which is passed over;
// and first, the peak memory the process gains while reading that one line.

#include "bench/bench_common.h"
#include "media/word_list_reader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

class PatternStream : public hn::InputStream {
public:
    PatternStream(const QByteArray& pattern, qint64 size) : pattern_(pattern), size_(size) {}
    qint64 read(char* data, qint64 max) override
    {
        const qint64 n = std::min(max, size_ - served_);
        for (qint64 i = 0; i < n;) {
            const qint64 at = (served_ + i) % pattern_.size();
            const qint64 run = std::min(n - i, pattern_.size() - at);
            std::memcpy(data + i, pattern_.constData() + at, size_t(run));
            i += run;
        }
        served_ += n;
        return n;
    }

private:
    QByteArray pattern_;
    qint64 size_;
    qint64 served_ = 0;
};

// The floor: the stream read in the reader's chunks, its line ends counted.
qsizetype countLines(hn::InputStream& in)
{
    std::vector<char> chunk(64 * 1024);
    qsizetype lines = 0;
    for (;;) {
        const qint64 got = in.read(chunk.data(), qint64(chunk.size()));
        if (got <= 0) return lines;
        for (const char* at = chunk.data();
             (at = static_cast<const char*>(std::memchr(at, '\n', size_t(chunk.data() + got - at)))) != nullptr; ++at)
            ++lines;
    }
}

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return bench::median(times);
}

// Starts the peak resident set ("VmHWM:") again from the current one.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    // First, while the heap holds no memory kept from earlier reads.
    resetPeak();
    const long before = bench::statusKiB("VmHWM:");
    PatternStream line(QByteArray(4096, 'x'), hn::kMaxWordListBytes);
    hn::readWordList(line);
    bench::row("peak memory added reading one line of 64 MiB, KiB",
               bench::format("%ld", bench::statusKiB("VmHWM:") - before), "< 2048", "-", "-");

    QByteArray sjisWords;
    for (int i = 0; i < 100; ++i)
        sjisWords += QByteArray::fromHex("82a982c882a9") + QByteArray::number(i) + "\r\n";
    struct File {
        const char* figure;
        QByteArray pattern;
        qint64 size;
        const char* target;
    };
    const File files[] = {
        {"word list of 100 Shift_JIS words, ms", sjisWords, sjisWords.size(), "< 1"},
        {"64 MiB of ASCII comment lines, ms", "// " + QByteArray(77, 'c') + "\r\n", hn::kMaxWordListBytes, "< 1000"},
        // The most lines a list can hold that give no word and are no comment.
        {"64 MiB of lines of one NUL, ms", QByteArray("\0\n", 2), hn::kMaxWordListBytes, "< 1000"},
        {"one line of 64 MiB, passed over, ms", QByteArray(4096, 'x'), hn::kMaxWordListBytes, "< 1000"},
    };
    for (const File& file : files) {
        qsizetype words = 0, lines = 0;
        const double reader = medianMs(runs, [&] {
            PatternStream in(file.pattern, file.size);
            words = hn::readWordList(in)->size();
        });
        const double floor = medianMs(runs, [&] {
            PatternStream in(file.pattern, file.size);
            lines = countLines(in);
        });
        std::printf("%s: %lld words, %lld line ends\n", file.figure, static_cast<long long>(words),
                    static_cast<long long>(lines));
        bench::row(file.figure, bench::format("%.3f", reader), file.target, bench::format("%.3f", floor),
                   bench::ratio(reader, floor));
    }

    return 0;
}
