#include "media/image_files.h"

#include <QFileInfo>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hn {

ImageFileLoader::ImageFileLoader()
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    writer_.setMaxThreadCount(1);
}

ImageFileLoader::~ImageFileLoader()
{
    {
        std::lock_guard lock(keptMutex_);
        kept_.clear();
        keptBytes_ = 0;
    }
    writer_.waitForDone();
}

void ImageFileLoader::waitForThumbnails()
{
    writer_.waitForDone();
}

bool ImageFileLoader::keepForLater(const QString& path, const QImage& image, QSize original)
{
    // Writing the thumbnails adds about half to a cold load, and the player
    // needs only the decoded pictures. What is kept waiting is bounded,
    // beside the decoding's own budget.
    const qint64 limit = memoryBudget / 4;
    std::lock_guard lock(keptMutex_);
    if (keptBytes_ + image.sizeInBytes() > limit) return false;
    keptBytes_ += image.sizeInBytes();
    kept_.push_back({QFileInfo(path), image, original});
    return true;
}

void ImageFileLoader::writeKeptThumbnails(const ThumbnailCache& cache)
{
    QThread::currentThread()->setPriority(QThread::IdlePriority);
    for (;;) {
        Thumbnail next;
        {
            std::lock_guard lock(keptMutex_);
            if (kept_.empty()) return;
            next = std::move(kept_.front());
            kept_.pop_front();
        }
        cache.store(next.file, next.image, next.original);
        std::lock_guard lock(keptMutex_);
        keptBytes_ -= next.image.sizeInBytes();
    }
}

std::vector<Picture> ImageFileLoader::load(const QStringList& paths, QSize fit)
{
    const qsizetype count = paths.size();
    std::vector<Picture> pictures(static_cast<size_t>(count));
    if (count == 0) return pictures;
    qreal ratio = pixelRatio ? pixelRatio() : 1.0;
    if (!(ratio > 0)) ratio = 1.0;
    const QSize most(qCeil(fit.width() * ratio), qCeil(fit.height() * ratio));

    if (busy) busy(true);
    MemoryBudget budget(memoryBudget);
    const ThumbnailCache* cache = thumbnails ? &*thumbnails : nullptr;
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0, running = 0;
    // Workers take the files in list order, so every file before the first
    // failure has been taken, and is finished, by the time they all stop.
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stop{false};
    auto work = [&] {
        while (!stop.load()) {
            const qsizetype i = next.fetch_add(1);
            if (i >= count) break;
            const QString& path = paths[i];
            PictureFile file = readPictureFile(path, most, &budget, cache);
            Picture picture;
            if (!file.held.isEmpty()) {
                picture = PictureData::compressed(std::move(file.held), file.heldSize, QFileInfo(path).fileName());
            } else if (!file.shown.isNull()) {
                QByteArray held = compressForHolding(file.shown);
                if (!held.isEmpty())
                    picture = PictureData::compressed(std::move(held), file.shown.size(), QFileInfo(path).fileName());
            }
            if (!picture) stop = true;
            if (cache && picture && !file.keeper.isNull() && !keepForLater(path, file.keeper, file.original))
                cache->store(QFileInfo(path), file.keeper, file.original);
            pictures[static_cast<size_t>(i)] = std::move(picture);
            std::lock_guard lock(mutex);
            ++done;
            changed.notify_all();
        }
        std::lock_guard lock(mutex);
        --running;
        changed.notify_all();
    };
    const int workers = int(std::min<qsizetype>(pool_.maxThreadCount(), count));
    running = workers;
    for (int i = 0; i < workers; ++i)
        pool_.start(work);

    // The waiting thread reports the progress, and hears a cancel.
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            changed.wait_for(lock, std::chrono::milliseconds(50));
            if (progress && running > 0) {
                const int finished = done;
                lock.unlock();
                const bool goOn = progress(finished, int(count));
                lock.lock();
                if (!goOn) stop = true;
            }
        }
    }
    pool_.waitForDone();
    lastPeak_ = budget.peak();
    {
        std::lock_guard lock(keptMutex_);
        // The writer has a copy of the cache of its own, which the program
        // may replace while the thumbnails are written.
        if (!kept_.empty() && cache) writer_.start([this, copy = *cache] { writeKeptThumbnails(copy); });
    }
    if (stop) {
        // A cancelled load keeps nothing after the first missing picture,
        // as a failed one does.
        const auto missing = std::find(pictures.begin(), pictures.end(), nullptr);
        std::fill(missing, pictures.end(), nullptr);
    }
    if (busy) busy(false);
    return pictures;
}

} // namespace hn
