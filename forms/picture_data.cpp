#include "forms/controls.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace hn {

struct PictureData::Held {
    std::function<QImage()> decode; // null for a picture given decoded
    QSize size;
    qsizetype heldBytes = 0;
    bool keep = true; // stays decoded once it has been

    std::mutex mutex;
    std::condition_variable finished;
    QImage image;
    bool decoded = false;
    bool decoding = false;
};

namespace {

using Held = PictureData::Held;

// The compressed pictures that are decoded at the moment, most recently drawn
// first. A trial shows at most nine pictures, in its cells and one by one in
// the single display; a few more are kept for the next trial's draw.
class RecentlyDrawn {
public:
    static constexpr size_t kKept = 12;

    void touch(const std::shared_ptr<Held>& held)
    {
        std::shared_ptr<Held> dropped;
        {
            std::lock_guard lock(mutex_);
            const auto same = [&](const std::weak_ptr<Held>& w) {
                return !w.owner_before(held) && !held.owner_before(w);
            };
            recent_.erase(std::remove_if(recent_.begin(), recent_.end(), same), recent_.end());
            recent_.push_front(held);
            if (recent_.size() > kKept) {
                dropped = recent_.back().lock();
                recent_.pop_back();
            }
        }
        if (!dropped) return;
        std::lock_guard lock(dropped->mutex);
        if (dropped->decoding) return;
        dropped->image = QImage();
        dropped->decoded = false;
    }

private:
    std::mutex mutex_;
    std::deque<std::weak_ptr<Held>> recent_;
};

// Decoding ahead of a trial runs on Qt's shared pool, which the application
// waits for before it unloads the image plugins; without an application the
// pool is waited for among the static objects at exit. A decode may therefore
// finish after every other static object is gone, so the list of recently
// drawn pictures it updates is never destroyed.
RecentlyDrawn& recentlyDrawn()
{
    static auto* recent = new RecentlyDrawn;
    return *recent;
}

// Decodes a picture whose `decoding` flag the caller has set.
QImage decodeClaimed(const std::shared_ptr<Held>& held)
{
    QImage image = held->decode();
    {
        std::lock_guard lock(held->mutex);
        held->image = image;
        held->decoded = true;
        held->decoding = false;
    }
    held->finished.notify_all();
    if (!held->keep) recentlyDrawn().touch(held);
    return image;
}

// A small drawing of few colours is held as palette indices, a quarter of its
// decoded size; the conversion is exact for up to 256 colours.
QImage decodeDrawing(const QString& source)
{
    QImage decoded(source);
    if (!decoded.isNull() && decoded.colorCount() == 0 && !decoded.hasAlphaChannel())
        decoded = decoded.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return decoded;
}

} // namespace

PictureData::PictureData(QImage image, QString tag) : tag(std::move(tag)), held_(std::make_shared<Held>())
{
    held_->size = image.size();
    held_->heldBytes = image.sizeInBytes();
    held_->image = std::move(image);
    held_->decoded = true;
}

PictureData::PictureData(std::shared_ptr<Held> held, QString tag) : tag(std::move(tag)), held_(std::move(held)) {}

std::shared_ptr<const PictureData> PictureData::deferred(QString source, QString tag)
{
    auto held = std::make_shared<Held>();
    held->decode = [source = std::move(source)] { return decodeDrawing(source); };
    return std::shared_ptr<const PictureData>(new PictureData(std::move(held), std::move(tag)));
}

std::shared_ptr<const PictureData> PictureData::compressed(QByteArray bytes, QSize size, QString tag)
{
    auto held = std::make_shared<Held>();
    held->size = size;
    held->heldBytes = bytes.size();
    held->keep = false;
    held->decode = [bytes = std::move(bytes), size] {
        QImage image = QImage::fromData(bytes);
        if (!image.isNull() && image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    };
    return std::shared_ptr<const PictureData>(new PictureData(std::move(held), std::move(tag)));
}

QImage PictureData::image() const
{
    {
        std::unique_lock lock(held_->mutex);
        held_->finished.wait(lock, [&] { return !held_->decoding; });
        if (held_->decoded) {
            QImage image = held_->image;
            lock.unlock();
            if (!held_->keep) recentlyDrawn().touch(held_);
            return image;
        }
        held_->decoding = true;
    }
    return decodeClaimed(held_);
}

void PictureData::prepare() const
{
    // Only an application waits for the shared pool before the image plugins
    // unload at exit; without one, a decode still running then would crash,
    // so the picture is decoded when it is drawn instead.
    if (!QCoreApplication::instance()) return;
    {
        std::lock_guard lock(held_->mutex);
        if (held_->decoded || held_->decoding) return;
        held_->decoding = true;
    }
    QThreadPool::globalInstance()->start([held = held_] { decodeClaimed(held); });
}

QSize PictureData::size() const
{
    {
        std::lock_guard lock(held_->mutex);
        if (held_->decoded) return held_->image.size();
        if (held_->size.isValid()) return held_->size;
    }
    return image().size();
}

qsizetype PictureData::heldBytes() const
{
    std::lock_guard lock(held_->mutex);
    return held_->keep && held_->decoded ? held_->image.sizeInBytes() : held_->heldBytes;
}

qsizetype PictureData::decodedBytes() const
{
    std::lock_guard lock(held_->mutex);
    return !held_->keep && held_->decoded ? held_->image.sizeInBytes() : 0;
}

} // namespace hn
