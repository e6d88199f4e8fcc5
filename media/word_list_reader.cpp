#include "media/word_list_reader.h"

#include "media/text_encodings.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace hn {

namespace {

// How far past the first byte outside ASCII the reader looks to tell UTF-8
// from code page 932: far enough that a file in one is never valid in the
// other by chance, near enough to stay one chunk's read.
constexpr qsizetype kEvidenceBytes = 64 * 1024;
constexpr qsizetype kChunkBytes = 64 * 1024;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

// The index of the first byte outside ASCII, or -1 when there is none.
qsizetype firstNonAscii(QByteArrayView bytes)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (b[i] >= 0x80) return i;
    return -1;
}

// The line without its NUL and CR bytes, in `scratch` when there were any
// besides the CR of a CR LF. In every encoding the reader decodes, these bytes
// are whole characters of their own, never part of another one.
QByteArrayView withoutNulAndCr(QByteArrayView line, QByteArray* scratch)
{
    if (line.endsWith('\r')) line.chop(1);
    const size_t size = size_t(line.size());
    if (!std::memchr(line.data(), '\0', size) && !std::memchr(line.data(), '\r', size)) return line;
    scratch->resize(line.size());
    char* out = scratch->data();
    for (const char c : line)
        if (c != '\0' && c != '\r') *out++ = c;
    scratch->truncate(out - scratch->data());
    return *scratch;
}

// Whether a line is a comment by its bytes alone: "//" after ASCII spaces
// reads so in every encoding the reader hands out, so the line needs no
// decoding, and comment lines do not get to choose the encoding.
bool isCommentBytes(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return line.sliced(i).startsWith("//");
}

// Hands out the lines of a stream one by one, holding at most one line, one
// chunk and the bytes the encoding check looks ahead at. Lines longer than
// kMaxWordLineBytes are passed over without being held.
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
    void skip(qsizetype n) { start_ = scanned_ = lineStart_ = start_ + n; }

    // From here on the stream holds UTF-16 in the given byte order; the lines
    // are handed out in UTF-8, so that line ends are found the same way.
    void decodeUtf16(QStringDecoder::Encoding encoding)
    {
        utf16_.emplace(encoding);
        const QByteArray rest = peek().toByteArray();
        pending_.clear();
        start_ = scanned_ = lineStart_ = 0;
        appendUtf16(rest);
    }

    // The next line without its LF; a CR before the LF is left for the caller.
    // The line stays valid until the next call of next() or ahead().
    Result next(QByteArrayView* line)
    {
        lineStart_ = start_; // the last line is no longer needed
        for (;;) {
            const qsizetype newline = pending_.indexOf('\n', scanned_);
            if (newline >= 0) {
                const qsizetype begin = start_;
                start_ = scanned_ = lineStart_ = newline + 1;
                if (skipping_ || newline - begin > kMaxWordLineBytes) {
                    skipping_ = false;
                    continue;
                }
                return handOut(begin, newline - begin, line);
            }
            scanned_ = pending_.size();
            if (pending_.size() - start_ > kMaxWordLineBytes) skipping_ = true;
            if (skipping_) {
                pending_.clear();
                start_ = scanned_ = lineStart_ = 0;
            }
            if (ended_) {
                if (skipping_ || start_ == pending_.size()) return Result::End;
                const qsizetype begin = start_;
                start_ = scanned_ = pending_.size();
                return handOut(begin, pending_.size() - begin, line);
            }
            if (!readChunk()) return Result::Failed;
        }
    }

    QByteArrayView lastLine() const { return QByteArrayView(pending_).sliced(lineStart_, lineLength_); }

    // The bytes from `offset` into the last line on: `size` of them, or fewer
    // when the stream ends sooner. *more tells whether the stream may go on
    // after them. Nullopt when the stream fails. Invalidates the last line's
    // view; lastLine() gives it again.
    std::optional<QByteArrayView> ahead(qsizetype offset, qsizetype size, bool* more)
    {
        // Reading more keeps the last line, and moves it only to the front.
        while (!ended_ && pending_.size() - (lineStart_ + offset) < size) {
            if (!readChunk()) return std::nullopt;
        }
        const qsizetype from = lineStart_ + offset;
        const qsizetype available = pending_.size() - from;
        *more = available > size || !ended_;
        return QByteArrayView(pending_).sliced(from, std::min(available, size));
    }

private:
    Result handOut(qsizetype begin, qsizetype length, QByteArrayView* line)
    {
        lineStart_ = begin;
        lineLength_ = length;
        *line = lastLine();
        return Result::Line;
    }

    bool readChunk()
    {
        // Drop what was handed out before the buffer grows.
        if (lineStart_ > 0) {
            pending_.remove(0, lineStart_);
            start_ -= lineStart_;
            scanned_ -= lineStart_;
            lineStart_ = 0;
        }
        const qint64 want = std::min<qint64>(kChunkBytes, kMaxWordListBytes - read_);
        if (want <= 0) {
            ended_ = true;
            if (utf16_) appendUtf16({});
            return true;
        }
        QByteArray* target = utf16_ ? &raw_ : &pending_;
        const qsizetype old = utf16_ ? 0 : pending_.size();
        target->resize(old + want);
        const qint64 got = in_.read(target->data() + old, want);
        target->resize(old + std::max<qint64>(got, 0));
        if (got < 0) return false;
        if (got == 0) ended_ = true;
        read_ += got;
        if (utf16_) appendUtf16(raw_);
        return true;
    }

    // Decodes UTF-16 bytes onto the lines in UTF-8. A chunk may end between
    // the two halves of a surrogate pair: the first half waits for the next
    // chunk, so that the pair is one character however the bytes arrive, and
    // only a half with no partner becomes a replacement.
    void appendUtf16(QByteArrayView bytes)
    {
        QString text = heldHalf_ + QString((*utf16_)(bytes));
        heldHalf_.clear();
        if (!ended_ && !text.isEmpty() && text.back().isHighSurrogate()) {
            heldHalf_ = text.back();
            text.chop(1);
        }
        pending_ += text.toUtf8();
    }

    InputStream& in_;
    std::optional<QStringDecoder> utf16_;
    QByteArray raw_;          // a chunk of UTF-16 before its decoding
    QString heldHalf_;        // the first half of a surrogate pair the chunk ended in
    QByteArray pending_;      // bytes read and not yet dropped
    qsizetype lineStart_ = 0; // the last line handed out, kept for ahead()
    qsizetype lineLength_ = 0;
    qsizetype start_ = 0;   // first byte not yet handed out
    qsizetype scanned_ = 0; // bytes already searched for a line end
    qint64 read_ = 0;       // bytes taken from the stream
    bool ended_ = false;
    bool skipping_ = false; // inside a line too long to hold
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
    if (!lines.fill(3)) return std::nullopt;
    enum class Encoding { Undecided, Utf8, CodePage932 };
    Encoding encoding = Encoding::Undecided;
    const QByteArrayView start = lines.peek();
    if (start.startsWith("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8;
        lines.skip(3);
    } else if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        const bool little = start.startsWith("\xFF");
        lines.skip(2);
        lines.decodeUtf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        encoding = Encoding::Utf8;
    }

    QStringList words;
    QByteArrayView line;
    QByteArray scratch;
    std::optional<CodePage932Decoder> codePage932;
    while (words.size() < kMaxListWords) {
        const LineReader::Result r = lines.next(&line);
        if (r == LineReader::Result::Failed) return std::nullopt;
        if (r == LineReader::Result::End) break;
        QByteArrayView bytes = withoutNulAndCr(line, &scratch);
        if (bytes.isEmpty() || isCommentBytes(bytes)) continue;
        if (encoding == Encoding::Undecided) {
            // Plain ASCII reads the same in both encodings, so only the first
            // line with another byte has to wait for the choice.
            const qsizetype first = firstNonAscii(line);
            if (first >= 0) {
                bool more = false;
                const std::optional<QByteArrayView> evidence = lines.ahead(first, kEvidenceBytes, &more);
                if (!evidence) return std::nullopt;
                encoding = isUtf8(*evidence, more) ? Encoding::Utf8 : Encoding::CodePage932;
                if (encoding == Encoding::CodePage932 && !codePage932.emplace().valid()) return std::nullopt;
                bytes = withoutNulAndCr(lines.lastLine(), &scratch);
            }
        }
        QString text;
        switch (encoding) {
        case Encoding::Undecided:
            text = QString::fromLatin1(bytes);
            break;
        case Encoding::Utf8:
            text = QString::fromUtf8(bytes);
            break;
        case Encoding::CodePage932:
            text = (*codePage932)(bytes);
            break;
        }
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
