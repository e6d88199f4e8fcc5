#pragma once
// The file and picture services over the real file system, resolving
// relative paths against the current directory as the program does.

#include "game/services.h"
#include "media/image_files.h"

namespace hn {

class DiskTextFiles : public TextFileReader {
public:
    std::unique_ptr<InputStream> open(const QString& path) override;
};

class DiskFolders : public FolderLister {
public:
    std::optional<QStringList> plainFiles(const QString& folder) override;
};

// The picture service over media's loader, which the program tunes (its
// pixel ratio, progress, busy cursor and thumbnail cache) through `files`.
class DiskPictures : public PictureLoader {
public:
    std::vector<Picture> load(const QStringList& paths, QSize fit) override { return files.load(paths, fit); }

    ImageFileLoader files;
};

} // namespace hn
