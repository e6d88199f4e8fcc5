#pragma once
// The file services over the real file system, resolving relative paths
// against the current directory as the program does.

#include "game/services.h"

namespace hn {

class DiskTextFiles : public TextFileReader {
public:
    std::unique_ptr<InputStream> open(const QString& path) override;
};

class DiskFolders : public FolderLister {
public:
    std::optional<QStringList> plainFiles(const QString& folder) override;
};

} // namespace hn
