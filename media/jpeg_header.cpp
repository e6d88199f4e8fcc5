/*
 * Reads a JPEG's marker segments up to its first scan, and the TIFF structure inside its Exif
 * block, without reading past the given data. readJpegHeader walks the segments, hands the first
 * usable Exif APP1 payload to readExif, and fills the frame from a start-of-frame segment.
 * readExif reads at most two TIFF directories through TiffReader: the orientation from the first,
 * and the thumbnail's offset and length from the second. The thumbnail is a view into the input,
 * so it is valid only while that data lives.
 */
#include "media/jpeg_header.h"

#include <algorithm>
#include <cstdint>

namespace hn {

namespace {

// Reads the numbers of a TIFF structure in the byte order it declares, and
// answers 0 for anything outside the data rather than reading past it.
class TiffReader {
public:
    TiffReader(QByteArrayView data, bool bigEndian) : data_(data), bigEndian_(bigEndian) {}

    bool holds(qint64 at, qint64 length) const { return at >= 0 && length >= 0 && at + length <= data_.size(); }
    // Builds the value most significant byte first; for little-endian data it walks the bytes from
    // the last one back. For example, the bytes 2A 00 read little-endian give 42.
    uint32_t number(qint64 at, int bytes) const
    {
        if (!holds(at, bytes)) return 0;
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            const uint32_t byte = uint8_t(data_[at + (bigEndian_ ? i : bytes - 1 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    QByteArrayView data_;
    bool bigEndian_;
};

constexpr int kEntryBytes = 12;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kThumbnailOffsetTag = 0x0201;
constexpr uint16_t kThumbnailLengthTag = 0x0202;
constexpr uint16_t kShortType = 3;

} // namespace

ExifFacts readExif(QByteArrayView tiff)
{
    ExifFacts facts;
    if (tiff.size() < 8) return facts;
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!big && !(tiff[0] == 'I' && tiff[1] == 'I')) return facts;
    const TiffReader r(tiff, big);
    if (r.number(2, 2) != 42) return facts;

    // The first directory describes the picture, the second its thumbnail.
    qint64 directory = r.number(4, 4);
    uint32_t thumbnailAt = 0, thumbnailLength = 0;
    // Stops at a zero offset, which marks the last directory, or after the second directory.
    for (int index = 0; index < 2 && directory > 0 && r.holds(directory, 2); ++index) {
        const qint64 entries = r.number(directory, 2);
        // Checks that the whole directory and its 4-byte next offset fit before reading, so no
        // entry falls back to 0 partway through.
        if (!r.holds(directory + 2, entries * kEntryBytes + 4)) break;
        for (qint64 e = 0; e < entries; ++e) {
            const qint64 at = directory + 2 + e * kEntryBytes;
            const uint32_t tag = r.number(at, 2);
            const uint32_t type = r.number(at + 2, 2);
            // A SHORT sits in the first two bytes of the 4-byte value field; every other type is
            // read as four bytes.
            const uint32_t value = type == kShortType ? r.number(at + 8, 2) : r.number(at + 8, 4);
            if (index == 0 && tag == kOrientationTag && value >= 1 && value <= 8) facts.orientation = int(value);
            if (index == 1 && tag == kThumbnailOffsetTag) thumbnailAt = value;
            if (index == 1 && tag == kThumbnailLengthTag) thumbnailLength = value;
        }
        const qint64 next = r.number(directory + 2 + entries * kEntryBytes, 4);
        // A directory that points back at itself or earlier would loop.
        if (next <= directory) break;
        directory = next;
    }
    // The offset counts from the TIFF start, which is why the slice is taken from `tiff`.
    if (thumbnailLength > 0 && r.holds(thumbnailAt, thumbnailLength))
        facts.thumbnail = tiff.sliced(thumbnailAt, thumbnailLength);
    return facts;
}

JpegHeader readJpegHeader(QByteArrayView data)
{
    JpegHeader header;
    // Past the end this yields 0, so the lookups below need no bounds checks of their own.
    auto byte = [&data](qint64 at) { return at < data.size() ? uint8_t(data[at]) : uint8_t(0); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return header;
    qint64 at = 2;
    while (at + 4 <= data.size()) {
        if (byte(at) != 0xFF) return header;
        const uint8_t marker = byte(at + 1);
        if (marker == 0xFF) { // fill bytes may pad the space between segments
            ++at;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return header; // end of image, or the first scan
        // The length counts its own two bytes, so the payload holds length - 2 bytes starting
        // after them.
        const qint64 length = (qint64(byte(at + 2)) << 8) | byte(at + 3);
        if (length < 2 || at + 2 + length > data.size()) return header;
        const QByteArrayView payload = data.sliced(at + 4, length - 2);

        // A later Exif block replaces all of an earlier one's facts, orientation included, only
        // while no thumbnail has been found.
        if (marker == 0xE1 && payload.size() > 6 && payload.first(6) == QByteArrayView("Exif\0\0", 6) &&
            header.exif.thumbnail.isEmpty())
            header.exif = readExif(payload.sliced(6));
        // Start-of-frame markers, less the ones that are not frames (DHT C4, JPG C8, DAC CC).
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && payload.size() >= 6) {
            // After the precision byte come the height, the width and the component count; each
            // component then takes 3 bytes, with its sampling byte (horizontal << 4 | vertical) in
            // the middle.
            const int height = (byte(at + 5) << 8) | byte(at + 6);
            const int width = (byte(at + 7) << 8) | byte(at + 8);
            const int components = byte(at + 9);
            if (payload.size() < 6 + 3 * components) return header;
            int most = 1;
            for (int c = 0; c < components; ++c) {
                const int sampling = byte(at + 11 + 3 * c);
                most = std::max(most, (sampling >> 4) * (sampling & 15));
            }
            // For 4:2:0 colour, Y samples at 2x2 = 4 and Cb and Cr at 1 each, so most = 4 and
            // samples = 1 + 0.25 + 0.25 = 1.5.
            double samples = 0;
            for (int c = 0; c < components; ++c) {
                const int sampling = byte(at + 11 + 3 * c);
                samples += double((sampling >> 4) * (sampling & 15)) / most;
            }
            header.frame = {QSize(width, height), marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE,
                            components, samples};
        }
        // A later frame segment overwrites an earlier one.
        at += 2 + length;
    }
    return header;
}

} // namespace hn
