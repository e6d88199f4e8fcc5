#include "media/png_files.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace hn {

namespace {

constexpr qsizetype kSignatureLength = 8;
const QByteArrayView kSignature("\x89PNG\r\n\x1A\n", kSignatureLength);

void appendBigEndian(QByteArray& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

uint32_t bigEndian(QByteArrayView data, qsizetype at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | uint8_t(data[at + i]);
    return v;
}

// `body` is the chunk's type followed by its data.
void appendChunk(QByteArray& out, const QByteArray& body)
{
    appendBigEndian(out, uint32_t(body.size() - 4));
    out.append(body);
    appendBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
}

} // namespace

QByteArray encodePng(const QImage& image, const PngTexts& texts)
{
    if (image.isNull()) return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width(), height = rgb.height();
    const qsizetype rowBytes = qsizetype(width) * 3;

    // Each row starts with its filter type, 1: each byte less the same
    // colour's byte of the pixel before. Photos then compress by a third with
    // run-length coding alone, several times quicker than zlib's search for
    // repeats, and flat drawings come down to a few bytes a row.
    QByteArray raw(height * (rowBytes + 1), Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(raw.data() + y * (rowBytes + 1));
        const uint8_t* pixels = rgb.constScanLine(y);
        row[0] = 1;
        for (qsizetype i = 0; i < rowBytes; ++i)
            row[1 + i] = uint8_t(pixels[i] - (i >= 3 ? pixels[i - 3] : 0));
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(raw.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_in = uInt(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const bool packedWhole = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (!packedWhole) return {};

    QByteArray png = kSignature.toByteArray();
    QByteArray header("IHDR");
    appendBigEndian(header, uint32_t(width));
    appendBigEndian(header, uint32_t(height));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0)); // 8-bit RGB, no interlace
    appendChunk(png, header);
    for (const auto& [key, text] : texts) {
        if (key.isEmpty() || key.size() > 79 || key.contains('\0') || text.contains('\0')) continue;
        appendChunk(png, "tEXt" + key + '\0' + text);
    }
    appendChunk(png, "IDAT" + packed);
    appendChunk(png, "IEND");
    return png;
}

QHash<QByteArray, QByteArray> pngTexts(QByteArrayView head)
{
    QHash<QByteArray, QByteArray> texts;
    if (head.size() < kSignatureLength || head.first(kSignatureLength) != kSignature) return texts;
    qsizetype at = kSignatureLength;
    while (at + 8 <= head.size()) {
        const qint64 length = bigEndian(head, at);
        const QByteArrayView type = head.sliced(at + 4, 4);
        if (type == QByteArrayView("IDAT") || type == QByteArrayView("IEND")) break;
        if (length > head.size() - at - 12) break;
        const QByteArrayView body = head.sliced(at + 8, length);
        const qsizetype end = body.indexOf('\0');
        if (end > 0 && type == QByteArrayView("tEXt")) {
            texts.insert(body.first(end).toByteArray(), body.sliced(end + 1).toByteArray());
        } else if (end > 0 && type == QByteArrayView("iTXt") && body.size() > end + 2 && body[end + 1] == 0) {
            // Not compressed: then a language tag and a translated key, each
            // ended by a zero byte, before the text.
            const qsizetype language = body.indexOf('\0', end + 3);
            const qsizetype translated = language < 0 ? -1 : body.indexOf('\0', language + 1);
            if (translated >= 0) texts.insert(body.first(end).toByteArray(), body.sliced(translated + 1).toByteArray());
        }
        at += 12 + length;
    }
    return texts;
}

} // namespace hn
