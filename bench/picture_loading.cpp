// bench_picture_loading [COUNT] [smooth]: how long a picture folder of large
// photos takes to load, against a plain full-size decode of the same files,
// and how much memory the loaded pictures hold.
//
// It writes COUNT (100 unless given) JPEGs of 4000 x 3000 into a temporary
// folder, reads them all once so that every run finds them in the page cache,
// and then times:
//   - the plain decode: each file read at full size with QImageReader, one
//     after another, the way a program without scaled decoding loads them;
//   - the same full-size decode spread over every core, to show how much of
//     the gain is parallelism alone;
//   - the game's loader: scaled decoding straight to the largest display
//     (352 x 352 at a device pixel ratio of 1) on every core.
// Each timing is the median of three runs.
//
// Scaled decoding skips most of the inverse transforms and colour work but not
// the reading of the compressed data itself, so its gain shrinks as files
// grow: the photo-like pictures carry sensor noise and weigh about 2 MB each,
// as everyday photos do; "smooth" leaves the noise out (about 0.5 MB each),
// as for drawings or heavily compressed pictures.

#include "sources/image_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <time.h>
#include <vector>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kDisplay = 352; // the large board's single display, in pixels

// A landscape-like scene: a sky gradient, a sun, rolling hills with a texture
// of grass, and a little sensor noise, different for every seed. With noise it
// compresses the way an everyday photo does (about 2 MB at quality 90).
QImage scene(int seed, bool noisy)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_real_distribution<double> unit(0, 1);
    const double sunX = kWidth * (0.2 + 0.6 * unit(random)), sunY = kHeight * (0.1 + 0.2 * unit(random));
    const double phase1 = unit(random) * 6.283, phase2 = unit(random) * 6.283;
    const double hue = unit(random);
    std::vector<int> hill(kWidth);
    for (int x = 0; x < kWidth; ++x)
        hill[x] = int(kHeight * (0.55 + 0.08 * std::sin(x / 700.0 + phase1) + 0.04 * std::sin(x / 170.0 + phase2)));
    std::vector<int> blades(1024);
    for (int i = 0; i < 1024; ++i)
        blades[i] = int(18 * std::sin(i * 0.9) + 8 * std::sin(i * 2.3 + phase1));
    uint32_t state = 2463534242u + uint32_t(seed) * 7919u;
    auto noise = [&state, noisy] { // xorshift: cheap noise in -6..6
        if (!noisy) return 0;
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        return int(state % 13) - 6;
    };
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double t = double(y) / kHeight;
        for (int x = 0; x < kWidth; ++x) {
            int r, g, b;
            if (y < hill[x]) {
                r = int(90 + 110 * t + 40 * hue), g = int(140 + 80 * t), b = int(230 - 30 * t);
                const double dx = x - sunX, dy = y - sunY, d2 = dx * dx + dy * dy;
                if (d2 < 180.0 * 180.0) {
                    r = g = 250, b = 220;
                } else if (d2 < 400.0 * 400.0) {
                    const double glow = 1 - std::sqrt(d2) / 400;
                    r += int(60 * glow), g += int(50 * glow);
                }
            } else {
                const int depth = 255 * (y - hill[x]) / (kHeight - hill[x] + 1);
                const int blade = blades[(x * 7 + y * 3 + (y >> 4) * 5) & 1023] * (100 + depth) / 255;
                r = 50 + 40 * depth / 255 + blade / 2, g = 110 + 50 * (255 - depth) / 255 + blade,
                b = int(40 + 20 * hue);
            }
            line[x] =
                qRgb(std::clamp(r + noise(), 0, 255), std::clamp(g + noise(), 0, 255), std::clamp(b + noise(), 0, 255));
        }
    }
    return image;
}

void forEachInParallel(int count, const std::function<void(int)>& work)
{
    std::atomic<int> next{0};
    QThreadPool pool;
    auto worker = [&] {
        for (int i; (i = next.fetch_add(1)) < count;)
            work(i);
    };
    for (int t = 1; t < QThread::idealThreadCount(); ++t)
        pool.start(worker);
    worker();
    pool.waitForDone();
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    return f.readAll().split(' ').mid(0, 3).join(' ');
}

// Resident memory of this process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timing {
    double wallMs; // median of three runs
    double cpuMs;  // processor time of all threads, in the same run
};

// The other processes of a busy machine lengthen the wall time but not the
// processor time, so both are reported.
Timing medianOfThree(const std::function<void()>& run)
{
    std::vector<Timing> runs;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        const double cpu = cpuMs();
        timer.start();
        run();
        runs.push_back({timer.nsecsElapsed() / 1e6, cpuMs() - cpu});
    }
    std::sort(runs.begin(), runs.end(), [](const Timing& a, const Timing& b) { return a.wallMs < b.wallMs; });
    return runs[1];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const bool noisy = !(argc > 2 && std::strcmp(argv[2], "smooth") == 0);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar(u'0'))));

    std::printf("writing %d %s JPEGs of %d x %d (quality 90) ...\n", count, noisy ? "photo-like" : "smooth", kWidth,
                kHeight);
    std::fflush(stdout);
    std::atomic<bool> writeFailed{false};
    forEachInParallel(count, [&](int i) {
        QImageWriter writer(paths[i], "jpeg");
        writer.setQuality(90);
        if (!writer.write(scene(i, noisy))) writeFailed = true;
    });
    if (writeFailed) {
        std::fprintf(stderr, "cannot write the photos\n");
        return 1;
    }
    qint64 totalBytes = 0;
    for (const QString& p : paths) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly)) totalBytes += f.readAll().size(); // into the page cache
    }

    const Timing plain = medianOfThree([&] {
        for (const QString& p : paths) {
            QImageReader reader(p);
            if (reader.read().isNull()) std::fprintf(stderr, "full decode failed: %s\n", qPrintable(p));
        }
    });
    const Timing parallelFull = medianOfThree([&] {
        forEachInParallel(count, [&](int i) {
            QImageReader reader(paths[i]);
            if (reader.read().isNull()) std::fprintf(stderr, "full decode failed: %s\n", qPrintable(paths[i]));
        });
    });

    hn::ImageFileLoader loader;
    loader.pixelRatio = [] { return 1.0; };
    const Timing loaded = medianOfThree([&] { loader.load(paths, QSize(kDisplay, kDisplay)); });

    // The memory the loaded pictures hold, while they are held.
    const qint64 before = residentBytes();
    std::vector<QImage> images = loader.load(paths, QSize(kDisplay, kDisplay));
    const qint64 after = residentBytes();
    qint64 imageBytes = 0;
    int failed = 0;
    for (const QImage& image : images) {
        imageBytes += image.sizeInBytes();
        failed += image.isNull();
    }
    loader.pixelRatio = [] { return 2.0; };
    images = loader.load(paths, QSize(kDisplay, kDisplay));
    qint64 imageBytes2 = 0;
    for (const QImage& image : images)
        imageBytes2 += image.sizeInBytes();

    const double mb = 1024.0 * 1024.0;
    std::printf("cores                                 %d\n", QThread::idealThreadCount());
    std::printf("photos                                %d, %.2f MB each on average\n", count, totalBytes / mb / count);
    std::printf("                                      wall ms    cpu ms\n");
    std::printf("plain full-size decode, one by one    %8.0f  %8.0f\n", plain.wallMs, plain.cpuMs);
    std::printf("full-size decode on every core        %8.0f  %8.0f\n", parallelFull.wallMs, parallelFull.cpuMs);
    std::printf("game's loader (scaled, every core)    %8.0f  %8.0f   target <= 1000 ms wall for 100\n", loaded.wallMs,
                loaded.cpuMs);
    std::printf("speed-up over the plain decode        %8.1f x (wall)  %.1f x (cpu)   target >= 6 x\n",
                plain.wallMs / loaded.wallMs, plain.cpuMs / loaded.cpuMs);
    std::printf("load average while measuring          %s\n", loadAverage().constData());
    std::printf("pictures held, ratio 1                %8.1f MB   target <= 64 MB (resident growth %.1f MB)\n",
                imageBytes / mb, (after - before) / mb);
    std::printf("pictures held, ratio 2                %8.1f MB\n", imageBytes2 / mb);
    if (failed) std::printf("FAILED to load %d pictures\n", failed);
    return failed ? 1 : 0;
}
