#include "sources/word_list_reader.h"

#include <QByteArray>
#include <QTextCodec>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hn {

namespace {

constexpr qsizetype kSampleBytes = 64 * 1024;
constexpr qsizetype kMaxLineBytes = 64 * 1024;
constexpr qsizetype kChunkBytes = 64 * 1024;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing beyond U+10FFFF. A sequence cut off
// at the end counts as well-formed when `more` says the file goes on.
bool isUtf8(QByteArrayView bytes, bool more)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uint8_t lead = b[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t code = 0, least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        const qsizetype available = std::min<qsizetype>(length, n - i);
        for (qsizetype k = 1; k < available; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        if (available < length) return more;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

QTextCodec* codePage932()
{
    // ICU knows code page 932 by this name, with the NEC and IBM extensions
    // and the Microsoft mappings (0x8160 is U+FF5E, not U+301C).
    static QTextCodec* const codec = QTextCodec::codecForName("windows-31j");
    return codec;
}

// Hands out the lines of a stream one by one, holding at most one line and one
// chunk in memory.
class LineReader {
public:
    explicit LineReader(InputStream& in) : in_(in) {}

    enum class Result { Line, End, Failed };

    // Reads until at least `size` bytes wait to be handed out, or the stream ends.
    bool fill(qsizetype size)
    {
        while (!ended_ && pending_.size() - start_ < size) {
            if (!readChunk()) return false;
        }
        return true;
    }
    QByteArrayView peek() const { return QByteArrayView(pending_).sliced(start_); }
    bool ended() const { return ended_; }
    void skip(qsizetype n) { start_ += n; }

    // The next line without its LF; a CR before the LF is left for the caller.
    Result next(QByteArrayView* line)
    {
        for (;;) {
            const qsizetype newline = pending_.indexOf('\n', scanned_);
            if (newline >= 0) {
                if (newline - start_ > kMaxLineBytes) return Result::Failed;
                *line = QByteArrayView(pending_).sliced(start_, newline - start_);
                start_ = scanned_ = newline + 1;
                return Result::Line;
            }
            scanned_ = pending_.size();
            if (pending_.size() - start_ > kMaxLineBytes) return Result::Failed;
            if (ended_) {
                if (start_ == pending_.size()) return Result::End;
                *line = QByteArrayView(pending_).sliced(start_);
                start_ = scanned_ = pending_.size();
                return Result::Line;
            }
            if (!readChunk()) return Result::Failed;
        }
    }

private:
    bool readChunk()
    {
        // Drop the lines already handed out before the buffer grows.
        if (start_ > 0) {
            pending_.remove(0, start_);
            scanned_ -= start_;
            start_ = 0;
        }
        const qsizetype old = pending_.size();
        pending_.resize(old + kChunkBytes);
        const qint64 got = in_.read(pending_.data() + old, kChunkBytes);
        pending_.resize(old + std::max<qint64>(got, 0));
        if (got < 0) return false;
        if (got == 0) ended_ = true;
        return true;
    }

    InputStream& in_;
    QByteArray pending_;
    qsizetype start_ = 0;   // first byte not yet handed out
    qsizetype scanned_ = 0; // bytes already searched for a line end
    bool ended_ = false;
};

class MemoryStream : public InputStream {
public:
    explicit MemoryStream(QByteArrayView bytes) : bytes_(bytes) {}
    qint64 read(char* data, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, bytes_.size() - at_);
        if (n > 0) std::memcpy(data, bytes_.data() + at_, static_cast<size_t>(n));
        at_ += n;
        return n;
    }

private:
    QByteArrayView bytes_;
    qint64 at_ = 0;
};

} // namespace

std::optional<QString> wordOfLine(QStringView line)
{
    if (line.isEmpty()) return std::nullopt;
    qsizetype begin = 0, end = line.size();
    while (begin < end && isSpace(line[begin]))
        ++begin;
    if (line.sliced(begin).startsWith(u"//")) return std::nullopt;
    while (end > begin && isSpace(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin).toString();
}

std::optional<QStringList> readWordList(InputStream& in)
{
    LineReader lines(in);
    if (!lines.fill(kSampleBytes)) return std::nullopt;
    bool utf8 = false;
    if (lines.peek().startsWith("\xEF\xBB\xBF")) {
        utf8 = true;
        lines.skip(3);
    } else {
        const QByteArrayView sample = lines.peek().first(std::min(lines.peek().size(), kSampleBytes));
        utf8 = isUtf8(sample, lines.peek().size() > kSampleBytes || !lines.ended());
    }
    QTextCodec* const codec = utf8 ? nullptr : codePage932();
    if (!utf8 && !codec) return std::nullopt;

    QStringList words;
    QByteArrayView line;
    while (words.size() < kMaxListWords) {
        const LineReader::Result r = lines.next(&line);
        if (r == LineReader::Result::Failed) return std::nullopt;
        if (r == LineReader::Result::End) break;
        if (line.endsWith('\r')) line.chop(1);
        const QString text = utf8 ? QString::fromUtf8(line) : codec->toUnicode(line.data(), int(line.size()));
        if (auto word = wordOfLine(text)) words.append(*word);
    }
    return words;
}

std::optional<QStringList> readWordList(QByteArrayView bytes)
{
    MemoryStream in(bytes);
    return readWordList(in);
}

} // namespace hn
