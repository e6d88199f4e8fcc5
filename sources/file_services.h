#pragma once
// The file system as the item sources see it: opening a file to read its
// bytes, and listing the plain files of a folder. The program and the
// scenario runner use the disk (sources/disk_files.h); tests may hand in fakes.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace hn {

// The bytes of one open file, read front to back.
class InputStream {
public:
    virtual ~InputStream() = default;
    // Copies up to `max` bytes into `data`. Returns the number copied, 0 at the
    // end of the file, or -1 when the file could not be read.
    virtual qint64 read(char* data, qint64 max) = 0;
};

class TextFileReader {
public:
    virtual ~TextFileReader() = default;
    // Opens a plain file for reading. Null when the path names nothing, a
    // folder, a device or a pipe, or a file that cannot be opened.
    virtual std::unique_ptr<InputStream> open(const QString& path) = 0;
};

class FolderLister {
public:
    virtual ~FolderLister() = default;
    // The names (without the folder) of the plain files of a folder, in no
    // particular order. Subfolders, devices and pipes are left out. Nullopt
    // when the path does not name a folder that can be listed.
    virtual std::optional<QStringList> plainFiles(const QString& folder) = 0;
};

} // namespace hn
