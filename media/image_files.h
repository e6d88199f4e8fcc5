#pragma once
// Loading a folder's pictures: many files decoded side by side within a
// memory budget, with progress reported and a way to cancel, through the
// desktop's thumbnail cache where the program allows it. The game's picture
// service (sources/disk_files.h) hands its loads to this.

#include "forms/controls.h"
#include "media/memory_budget.h"
#include "media/picture_file.h"
#include "media/thumbnail_cache.h"

#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace hn {

class ImageFileLoader {
public:
    ImageFileLoader();
    // Thumbnails not written yet are dropped: the cache only loses copies.
    ~ImageFileLoader();
    ImageFileLoader(const ImageFileLoader&) = delete;
    ImageFileLoader& operator=(const ImageFileLoader&) = delete;
    // What the game's PictureLoader::load promises, for files on disk.
    std::vector<Picture> load(const QStringList& paths, QSize fit);
    // Returns once every thumbnail the loads so far left to write is written.
    void waitForThumbnails();

    // The device pixel ratio of the screen the pictures will be shown on; the
    // program sets it, headless runs keep 1.
    std::function<qreal()> pixelRatio;
    // Called with true before the decoding starts and false once it is done,
    // so that the program can show a busy cursor meanwhile.
    std::function<void(bool)> busy;
    // Called on the loading thread about twenty times a second while the
    // files decode, with how many are done; false cancels the load, which
    // then fails as if a picture could not be read.
    std::function<bool(int done, int total)> progress;
    // The thumbnail cache to read and to fill. None unless set: only the
    // program itself shares the desktop's cache; the runner, the tests and
    // the benchmarks leave the player's files alone.
    std::optional<ThumbnailCache> thumbnails;
    // The most memory the decoding may take at once. A single picture larger
    // than this is still decoded, alone.
    qint64 memoryBudget = qint64(256) << 20;
    // The most claimed from the budget by the last load.
    qint64 lastPeak() const { return lastPeak_; }

private:
    struct Thumbnail {
        QFileInfo file;
        QImage image;
        QSize original;
    };
    // Keeps a thumbnail for writing once the load is done, if the ones kept
    // so far leave room for it; false when the caller writes it at once.
    bool keepForLater(const QString& path, const QImage& image, QSize original);
    void writeKeptThumbnails(const ThumbnailCache& cache);

    QThreadPool pool_;
    qint64 lastPeak_ = 0;
    std::mutex keptMutex_;
    std::deque<Thumbnail> kept_;
    qint64 keptBytes_ = 0;
    // One thread, at idle priority, writes the kept thumbnails.
    QThreadPool writer_;
};

} // namespace hn
