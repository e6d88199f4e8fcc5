// bench_picture_loading [COUNT]: how long a picture folder of large photos
// takes to load, cold and warm, against the floor of any JPEG decode, and how
// much memory the loaded pictures hold.
//
// It writes COUNT (100 unless given) JPEGs of 4000 x 3000 into a temporary
// folder, and a second set of the same photos as phone cameras write them,
// with a 512 x 384 copy in their Exif block. Every file is read once so that
// every run finds them in the page cache. Then, each the median of three runs
// on every core:
//   - the entropy floor: libjpeg reading every file's coefficients and
//     nothing more, the part of a decode no scaling can skip;
//   - the cold load: the game's loader with an empty thumbnail cache (in a
//     temporary folder), which decodes every file and fills the cache;
//   - the warm load: the same folder again, from the thumbnail cache;
//   - the camera files, cold, where the Exif copies serve.
// Last, the pictures held after a load at device pixel ratio 2, with the
// most the drawn ones take decoded, once decoded from the photos and once
// from the thumbnail cache.

#include "bench/bench_common.h"
#include "media/image_files.h"
#include "media/jpeg_header.h"
#include "tools/pictures/camera_jpeg.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <jpeglib.h>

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
    const int threads = std::max(1, QThread::idealThreadCount());
    for (int t = 0; t < threads; ++t)
        pool.start(worker);
    pool.waitForDone();
}

QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "unknown";
    return f.readAll().split(' ').mid(0, 3).join(' ');
}

double medianOfThree(const std::function<void()>& before, const std::function<void()>& run)
{
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        before();
        QElapsedTimer timer;
        timer.start();
        run();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return bench::median(ms);
}

// libjpeg's entropy decoding alone: every coefficient of the file read into
// memory, no inverse transform, no colour conversion, no output picture.
struct QuietErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

bool readCoefficients(const QByteArray& bytes)
{
    jpeg_decompress_struct info{};
    QuietErrors errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<QuietErrors*>(c->err)->jump, 1); };
    errors.base.emit_message = [](j_common_ptr, int) {};
    jpeg_create_decompress(&info);
    bool ok = false;
    if (!setjmp(errors.jump)) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        jpeg_read_header(&info, TRUE);
        ok = jpeg_read_coefficients(&info) != nullptr;
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

QByteArray jpegBytes(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int countNull(const std::vector<hn::Picture>& pictures)
{
    return int(std::count(pictures.begin(), pictures.end(), nullptr));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    QDir().mkpath(dir.filePath(QStringLiteral("plain")));
    QDir().mkpath(dir.filePath(QStringLiteral("camera")));
    QStringList plain, camera;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar(u'0'));
        plain.append(dir.filePath(QStringLiteral("plain/") + name));
        camera.append(dir.filePath(QStringLiteral("camera/") + name));
    }

    std::printf("writing %d photo-like JPEGs of %d x %d (quality 90), with and without Exif copies ...\n", count,
                kWidth, kHeight);
    std::fflush(stdout);
    std::atomic<bool> writeFailed{false};
    std::atomic<qint64> totalBytes{0}, exifBytes{0};
    forEachInParallel(count, [&](int i) {
        const QImage photo = scene(i, true);
        const QByteArray jpeg = jpegBytes(photo, 90);
        const QByteArray small = jpegBytes(photo.scaled(512, 384, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 70);
        totalBytes += jpeg.size();
        exifBytes += small.size();
        if (!writeFile(plain[i], jpeg) || !writeFile(camera[i], hn::camera::withExif(jpeg, small))) writeFailed = true;
    });
    if (writeFailed) {
        std::fprintf(stderr, "cannot write the photos\n");
        return 1;
    }
    for (QStringList* set : {&plain, &camera})
        for (const QString& p : *set) {
            QFile f(p);
            if (f.open(QIODevice::ReadOnly)) f.readAll(); // into the page cache
        }

    const auto nothing = [] {};
    const double floorMs = medianOfThree(nothing, [&] {
        forEachInParallel(count, [&](int i) {
            QFile f(plain[i]);
            if (!f.open(QIODevice::ReadOnly) || !readCoefficients(f.readAll()))
                std::fprintf(stderr, "coefficients failed: %s\n", qPrintable(plain[i]));
        });
    });

    const QString cacheRoot = dir.filePath(QStringLiteral("thumbnails"));
    hn::ImageFileLoader loader;
    // The thumbnails a load leaves to write after it returns are written
    // before the next measurement begins, so that no run meets another's.
    const auto settled = [&] { loader.waitForThumbnails(); };
    const auto emptyCache = [&] {
        settled();
        QDir(cacheRoot).removeRecursively();
    };
    loader.pixelRatio = [] { return 1.0; };
    const QSize fit(kDisplay, kDisplay);
    int failed = 0;

    loader.thumbnails.reset();
    const double decodeOnlyMs = medianOfThree(nothing, [&] { failed += countNull(loader.load(plain, fit)); });
    loader.thumbnails.emplace(cacheRoot);
    const double coldMs = medianOfThree(emptyCache, [&] { failed += countNull(loader.load(plain, fit)); });
    const double writtenMs = medianOfThree(emptyCache, [&] {
        failed += countNull(loader.load(plain, fit));
        settled();
    });
    const double warmMs = medianOfThree(settled, [&] { failed += countNull(loader.load(plain, fit)); });
    const double cameraMs = medianOfThree(emptyCache, [&] { failed += countNull(loader.load(camera, fit)); });
    const double cameraWarmMs = medianOfThree(settled, [&] { failed += countNull(loader.load(camera, fit)); });

    // Held at ratio 2: the compressed files, plus the decoded pictures that
    // stay after every picture has been drawn once. Decoded from the photos,
    // and again from the thumbnail cache, whose files may be held as they are.
    struct Held {
        qint64 compressed = 0, decoded = 0;
    };
    const auto measureHeld = [&] {
        const std::vector<hn::Picture> held = loader.load(plain, fit);
        failed += countNull(held);
        Held bytes;
        for (const hn::Picture& picture : held)
            if (picture) (void)picture->image();
        for (const hn::Picture& picture : held)
            if (picture) bytes.compressed += picture->heldBytes(), bytes.decoded += picture->decodedBytes();
        return bytes;
    };
    loader.pixelRatio = [] { return 2.0; };
    emptyCache();
    (void)loader.load(plain, fit); // fills the cache at this ratio's size
    settled();
    const Held heldWarm = measureHeld();
    settled();
    loader.thumbnails.reset();
    const Held held = measureHeld();
    const qint64 compressedBytes = held.compressed, decodedBytes = held.decoded;
    const double mb = 1024.0 * 1024.0;
    const double heldMb = (compressedBytes + decodedBytes) / mb;
    const double heldWarmMb = (heldWarm.compressed + heldWarm.decoded) / mb;

    std::printf("cores                                 %d\n", QThread::idealThreadCount());
    std::printf("photos                                %d, %.2f MB each on average, Exif copies %.0f KB\n", count,
                totalBytes / mb / count, exifBytes / 1024.0 / count);
    std::printf("entropy floor (coefficients only)     %8.0f ms\n", floorMs);
    std::printf("loader, no thumbnail cache            %8.0f ms\n", decodeOnlyMs);
    std::printf("loader, cold (fills the cache)        %8.0f ms\n", coldMs);
    std::printf("  until every thumbnail is written    %8.0f ms\n", writtenMs);
    std::printf("loader, warm                          %8.0f ms\n", warmMs);
    std::printf("camera files, cold                    %8.0f ms\n", cameraMs);
    std::printf("camera files, warm                    %8.0f ms\n", cameraWarmMs);
    std::printf("held at ratio 2                       %8.1f MB compressed + %.1f MB decoded\n", compressedBytes / mb,
                decodedBytes / mb);
    std::printf("held at ratio 2, warm                 %8.1f MB compressed + %.1f MB decoded\n",
                heldWarm.compressed / mb, heldWarm.decoded / mb);
    std::printf("decoding memory claimed at most       %8.1f MB\n", loader.lastPeak() / mb);
    std::printf("load average while measuring          %s\n", loadAverage().constData());
    if (failed) std::printf("FAILED to load %d pictures\n", failed);

    using bench::format;
    bench::row(format("picture folder load, cold, %d photos (ms)", count), format("%.0f", coldMs),
               format("<= %.0f (1.25 x floor)", 1.25 * floorMs), format("%.0f entropy floor", floorMs),
               bench::ratio(coldMs, floorMs));
    bench::row("  the same until its thumbnails are written, behind it", format("%.0f", writtenMs), "-",
               format("%.0f entropy floor", floorMs), bench::ratio(writtenMs, floorMs));
    bench::row("  the same without writing thumbnails", format("%.0f", decodeOnlyMs), "-",
               format("%.0f entropy floor", floorMs), bench::ratio(decodeOnlyMs, floorMs));
    bench::row("  camera files with a 512 x 384 Exif copy", format("%.0f", cameraMs), "-",
               format("%.0f entropy floor", floorMs), bench::ratio(cameraMs, floorMs));
    bench::row(format("picture folder load, warm, %d photos (ms)", count), format("%.0f", warmMs),
               format("<= %.0f (0.1 x cold)", 0.1 * coldMs), format("%.0f cold", coldMs), bench::ratio(warmMs, coldMs));
    bench::row("  camera files, warm", format("%.0f", cameraWarmMs), "-", format("%.0f cold", cameraMs),
               bench::ratio(cameraWarmMs, cameraMs));
    bench::row(format("pictures held at pixel ratio 2, %d photos (MB)", count), format("%.1f", heldMb), "<= 64", "-",
               "-");
    bench::row("  the same from the thumbnail cache", format("%.1f", heldWarmMb), "<= 64", "-", "-");
    return failed ? 1 : 0;
}
