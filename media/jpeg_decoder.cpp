#include "media/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// jpeglib.h needs <cstdio> before it; jerror.h needs jpeglib.h.
#include <jerror.h>

namespace hn {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not
// return; it jumps back to the decode instead. A source that runs out of data
// is no error to libjpeg: it warns and makes up an end-of-image marker, so
// the warnings are what tell a cut file from a whole one.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool cut = false;
};

[[noreturn]] void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && (errors->base.msg_code == JWRN_JPEG_EOF || errors->base.msg_code == JWRN_HIT_MARKER))
        errors->cut = true;
}

QSize scaled(QSize size, int denominator)
{
    return QSize((size.width() + denominator - 1) / denominator, (size.height() + denominator - 1) / denominator);
}

constexpr J_COLOR_SPACE kRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The steps after setjmp keep no object with a destructor of their own, so
// that the jump back skips nothing; `out` belongs to the caller.
JpegOutcome run(jpeg_decompress_struct& info, ErrorManager& errors, QByteArrayView data, QSize least, QImage& out)
{
    if (setjmp(errors.jump)) return JpegOutcome::Broken;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return JpegOutcome::Broken;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        info.out_color_space = kRgb32;
        break;
    default:
        return JpegOutcome::Unsupported;
    }
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(jpegScaleFor(QSize(int(info.image_width), int(info.image_height)), least));
    jpeg_start_decompress(&info);
    out = QImage(int(info.output_width), int(info.output_height),
                 info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (out.isNull()) return JpegOutcome::Broken;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Reads on to the end-of-image marker, so that a file cut after its last
    // picture row is caught too.
    jpeg_finish_decompress(&info);
    return errors.cut ? JpegOutcome::CutShort : JpegOutcome::Decoded;
}

} // namespace

int jpegScaleFor(QSize size, QSize least)
{
    const QSize wanted(std::min(size.width(), least.width()), std::min(size.height(), least.height()));
    for (int denominator : {8, 4, 2}) {
        const QSize out = scaled(size, denominator);
        if (out.width() >= wanted.width() && out.height() >= wanted.height()) return denominator;
    }
    return 1;
}

qint64 jpegDecodingBytes(const JpegFrame& frame, QSize least)
{
    const QSize out = scaled(frame.size, jpegScaleFor(frame.size, least));
    qint64 bytes = qint64(out.width()) * out.height() * 4;
    // Each coefficient takes two bytes, 64 to a block of 64 samples.
    if (frame.progressive)
        bytes += qint64(double(frame.size.width()) * frame.size.height() * frame.samplesPerPixel * 2);
    // Row buffers and tables, generously.
    return bytes + (qint64(1) << 20);
}

JpegDecoding decodeJpeg(QByteArrayView data, QSize least)
{
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    jpeg_create_decompress(&info);
    JpegDecoding result;
    result.outcome = run(info, errors, data, least, result.image);
    jpeg_destroy_decompress(&info);
    if (result.outcome != JpegOutcome::Decoded) result.image = QImage();
    return result;
}

} // namespace hn
