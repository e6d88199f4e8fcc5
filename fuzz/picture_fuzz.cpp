// Feeds arbitrary files to the picture decoder the picture folder uses, and
// the bytes themselves to the checks that tell a whole picture from a cut one.
// Whatever the bytes, a file either fails or gives a picture no larger than
// asked for, never a crash, a hang or an allocation the size of a declared
// 60000 x 60000 picture.

#include "media/image_files.h"
#include "media/jpeg_header.h"
#include "media/picture_check.h"
#include "media/png_files.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

// The largest square the game shows a picture in, in pixels.
const QSize kMost(352, 352);

void check(bool ok)
{
    if (!ok) std::abort();
}

QString scratchFolder()
{
    // Memory-backed where the system has it: the file is written anew for every input.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/picture_fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/picture_fuzz-XXXXXX"));
    return dir.path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // Qt's readers complain about every broken file; the fuzzer needs no such company.
    static const auto quiet = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    (void)quiet;
    static const QString path = scratchFolder() + QStringLiteral("/p.jpg");

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(bytes) == bytes.size());
    }
    const QImage image = hn::decodePicture(path, kMost);
    if (!image.isNull()) {
        check(image.width() > 0 && image.height() > 0);
        check(image.width() <= kMost.width() && image.height() <= kMost.height());
    }

    // The headers' own readers: views that stay inside the data, whatever it says.
    const hn::JpegHeader header = hn::readJpegHeader(bytes);
    if (!header.exif.thumbnail.isEmpty())
        check(header.exif.thumbnail.data() >= bytes.data() &&
              header.exif.thumbnail.data() + header.exif.thumbnail.size() <= bytes.data() + bytes.size());
    (void)hn::readExif(bytes);
    (void)hn::pngTexts(bytes);

    for (bool (*complete)(QIODevice&) : {hn::jpegComplete, hn::gifComplete, hn::bmpComplete}) {
        QBuffer buffer;
        buffer.setData(bytes);
        check(buffer.open(QIODevice::ReadOnly));
        (void)complete(buffer);
    }
    return 0;
}
