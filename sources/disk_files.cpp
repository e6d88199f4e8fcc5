#include "sources/disk_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace hn {

namespace {

class FileStream : public InputStream {
public:
    explicit FileStream(const QString& path) : file_(path) {}
    bool open() { return file_.open(QIODevice::ReadOnly); }
    qint64 read(char* data, qint64 max) override { return file_.read(data, max); }

private:
    QFile file_;
};

} // namespace

std::unique_ptr<InputStream> DiskTextFiles::open(const QString& path)
{
    // Opening a pipe would wait for a writer that never comes, and a device
    // may never end, so only plain files are opened.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return nullptr;
    auto stream = std::make_unique<FileStream>(path);
    if (!stream->open()) return nullptr;
    return stream;
}

std::optional<QStringList> DiskFolders::plainFiles(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) return std::nullopt;
    QStringList names;
    // Without QDir::System, pipes, sockets and devices are left out.
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}

} // namespace hn
