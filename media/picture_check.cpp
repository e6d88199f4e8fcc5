#include "media/picture_check.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace hn {

namespace {

// Reads a device byte by byte through a buffer of its own.
class ByteReader {
public:
    explicit ByteReader(QIODevice& in) : in_(in), buffer_(std::make_unique<uint8_t[]>(kSize)) {}

    // The next byte, or -1 at the end.
    int get()
    {
        if (at_ == length_ && !refill()) return -1;
        return buffer_[at_++];
    }
    // Reads a little-endian number of `bytes` bytes; false at the end.
    bool little(int bytes, uint32_t* value)
    {
        *value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int b = get();
            if (b < 0) return false;
            *value |= static_cast<uint32_t>(b) << (8 * i);
        }
        return true;
    }
    bool skip(int64_t n)
    {
        while (n > 0) {
            if (at_ == length_ && !refill()) return false;
            const int64_t step = std::min<int64_t>(n, length_ - at_);
            at_ += step;
            n -= step;
        }
        return true;
    }
    // Moves past the next 0xFF byte; false when there is none.
    bool passFF()
    {
        for (;;) {
            if (at_ == length_ && !refill()) return false;
            const void* found = std::memchr(buffer_.get() + at_, 0xFF, static_cast<size_t>(length_ - at_));
            if (found) {
                at_ = static_cast<const uint8_t*>(found) - buffer_.get() + 1;
                return true;
            }
            at_ = length_;
        }
    }

private:
    static constexpr int64_t kSize = 64 * 1024;

    bool refill()
    {
        const qint64 n = in_.read(reinterpret_cast<char*>(buffer_.get()), kSize);
        if (n <= 0) return false;
        at_ = 0;
        length_ = n;
        return true;
    }

    QIODevice& in_;
    std::unique_ptr<uint8_t[]> buffer_;
    int64_t at_ = 0, length_ = 0;
};

bool skipSubBlocks(ByteReader& r)
{
    for (;;) {
        const int n = r.get();
        if (n < 0) return false;
        if (n == 0) return true;
        if (!r.skip(n)) return false;
    }
}

} // namespace

bool jpegComplete(QIODevice& in)
{
    ByteReader r(in);
    if (r.get() != 0xFF || r.get() != 0xD8) return false;
    bool inScan = false;
    for (;;) {
        int marker = -1;
        if (inScan) {
            // Entropy-coded data runs on to the first 0xFF that is neither a
            // stuffed zero nor a restart marker.
            do {
                if (!r.passFF()) return false;
                marker = r.get();
                while (marker == 0xFF)
                    marker = r.get(); // fill bytes
            } while (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7));
        } else {
            // Like libjpeg, tolerate stray bytes before a marker.
            if (!r.passFF()) return false;
            marker = r.get();
            while (marker == 0xFF)
                marker = r.get();
        }
        if (marker < 0) return false;
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // markers without a segment
        const int high = r.get(), low = r.get();
        if (high < 0 || low < 0) return false;
        const int length = high << 8 | low;
        if (length < 2 || !r.skip(length - 2)) return false;
        inScan = marker == 0xDA;
    }
}

bool gifComplete(QIODevice& in)
{
    ByteReader r(in);
    char signature[6];
    for (char& c : signature) {
        const int b = r.get();
        if (b < 0) return false;
        c = static_cast<char>(b);
    }
    if (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0) return false;
    if (!r.skip(4)) return false; // screen width and height
    const int screenFlags = r.get();
    if (screenFlags < 0 || !r.skip(2)) return false;
    if ((screenFlags & 0x80) && !r.skip(3 << ((screenFlags & 7) + 1))) return false;
    bool image = false;
    for (;;) {
        const int block = r.get();
        if (block == 0x3B) return true;
        if (block == 0x21) {
            if (r.get() < 0 || !skipSubBlocks(r)) return false;
        } else if (block == 0x2C) {
            if (!r.skip(8)) return false; // position and size
            const int flags = r.get();
            if (flags < 0) return false;
            if ((flags & 0x80) && !r.skip(3 << ((flags & 7) + 1))) return false;
            if (r.get() < 0 || !skipSubBlocks(r)) return false; // code size, then the image data
            image = true;
        } else {
            // The trailer is missing or padding follows the last block: the
            // images read so far are whole.
            return image;
        }
    }
}

bool bmpComplete(QIODevice& in)
{
    ByteReader r(in);
    const qint64 start = in.pos();
    uint32_t magic = 0, offset = 0, headerSize = 0;
    if (!r.little(2, &magic) || magic != 0x4D42) return false; // "BM"
    if (!r.skip(8) || !r.little(4, &offset) || !r.little(4, &headerSize)) return false;
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, imageBytes = 0;
    if (headerSize == 12) {
        uint32_t w = 0, h = 0;
        if (!r.little(2, &w) || !r.little(2, &h) || !r.skip(2) || !r.little(2, &bits)) return false;
        width = w, height = h;
    } else if (headerSize >= 40) {
        uint32_t w = 0, h = 0;
        if (!r.little(4, &w) || !r.little(4, &h) || !r.skip(2) || !r.little(2, &bits)) return false;
        if (!r.little(4, &compression) || !r.little(4, &imageBytes)) return false;
        width = static_cast<int32_t>(w);
        height = static_cast<int32_t>(h);
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || bits == 0 || bits > 64) return false;
    if (height < 0) height = -height; // rows stored top-down
    int64_t need = 0;
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        const int64_t stride = (width * bits + 31) / 32 * 4;
        if (stride > std::numeric_limits<int64_t>::max() / height) return false;
        need = stride * height;
    } else {
        // Run-length and embedded pictures say how many bytes they take.
        need = imageBytes;
    }
    return in.size() - start >= static_cast<int64_t>(offset) + need;
}

} // namespace hn
