#include "training_log/log_export.h"

#include "training_log/training_calendar.h"
#include "training_log/utc_time.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace hn::training {

namespace {

const QStringList& columns()
{
    static const QStringList names = {QStringLiteral("played_at"),  QStringLiteral("played_at_local"),
                                      QStringLiteral("mode"),       QStringLiteral("item_count"),
                                      QStringLiteral("display_ms"), QStringLiteral("peek_ms"),
                                      QStringLiteral("correct"),    QStringLiteral("success"),
                                      QStringLiteral("player"),     QStringLiteral("record"),
                                      QStringLiteral("shown_ms"),   QStringLiteral("source"),
                                      QStringLiteral("run_id"),     QStringLiteral("trial"),
                                      QStringLiteral("answer"),     QStringLiteral("unmatched"),
                                      QStringLiteral("hits"),       QStringLiteral("false_picks"),
                                      QStringLiteral("digits")};
    return names;
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The counts that belong to a row's kind of answer or trial, by column; a
// count with no meaning for the row is left empty (null in JSON).
struct ExtraCounts {
    std::optional<int> unmatched, hits, falsePicks, digits;
};

ExtraCounts extraCounts(const LoggedTrial& t)
{
    ExtraCounts c;
    if (t.check.method == AnswerMethod::Typed) c.unmatched = t.check.unmatched;
    if (t.check.method == AnswerMethod::Chosen) {
        c.hits = t.check.hits;
        c.falsePicks = t.check.falsePicks;
    }
    if (t.kind == TrialKind::Drill) c.digits = t.digits;
    return c;
}

QJsonValue countValue(std::optional<int> count)
{
    return count ? QJsonValue(*count) : QJsonValue(QJsonValue::Null);
}

// A text a spreadsheet would take for a formula is made plain text: a
// leading ', and quotes.
QString csvText(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formulaStarts.contains(text.front())) return text;
    return u'\'' + text;
}

QString csvField(const QString& value, bool isText)
{
    const QString text = isText ? csvText(value) : value;
    const bool quote = text != value || text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n') || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote) return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray csvStart()
{
    return QByteArray("\xEF\xBB\xBF") + (columns().join(u',') + QStringLiteral("\r\n")).toUtf8();
}

QJsonArray jsonRows(std::span<const LoggedTrial> trials)
{
    QJsonArray rows;
    for (const LoggedTrial& t : trials) {
        QJsonObject o;
        o.insert(QStringLiteral("played_at"), isoUtc(t.playedAtMs));
        o.insert(QStringLiteral("mode"), kindName(t.kind));
        o.insert(QStringLiteral("item_count"), t.itemCount);
        o.insert(QStringLiteral("display_ms"), t.displayMs);
        o.insert(QStringLiteral("peek_ms"), t.peekMs);
        o.insert(QStringLiteral("correct"), t.correct);
        o.insert(QStringLiteral("success"), t.success);
        o.insert(QStringLiteral("player"), t.player);
        o.insert(QStringLiteral("record"), t.record);
        o.insert(QStringLiteral("shown_ms"), t.shownMs ? QJsonValue(*t.shownMs) : QJsonValue(QJsonValue::Null));
        o.insert(QStringLiteral("source"), t.source.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t.source));
        o.insert(QStringLiteral("run_id"), t.runId);
        o.insert(QStringLiteral("trial"), static_cast<qint64>(t.trial));
        const QString answer = answerName(t.check.method);
        o.insert(QStringLiteral("answer"), answer.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(answer));
        const ExtraCounts extra = extraCounts(t);
        o.insert(QStringLiteral("unmatched"), countValue(extra.unmatched));
        o.insert(QStringLiteral("hits"), countValue(extra.hits));
        o.insert(QStringLiteral("false_picks"), countValue(extra.falsePicks));
        o.insert(QStringLiteral("digits"), countValue(extra.digits));
        rows.append(o);
    }
    return rows;
}

char* copy(char* out, const QByteArray& bytes)
{
    std::memcpy(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    return out + bytes.size();
}

template <typename Number> char* writeNumber(char* out, Number n)
{
    return std::to_chars(out, out + 24, n).ptr;
}

// shortest(): between 1 and 100,000 (a measured time in milliseconds) the
// standard library's shortest digits are Qt's and both write them without
// an exponent; anything else is left to Qt.
char* writeShortest(char* out, double value)
{
    if (std::abs(value) >= 1 && std::abs(value) < 1e5) return std::to_chars(out, out + 24, value).ptr;
    return copy(out, shortest(value).toUtf8());
}

void put(char*& out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += count;
}

// A moment in a zone as QDateTime writes it in "yyyy-MM-dd HH:mm:ss". A long
// log asks for one moment after another, in order; the zone's offset comes
// from ZoneOffsets, and the date is written by hand.
class LocalTimes {
public:
    explicit LocalTimes(const QTimeZone& zone) : offsets_(zone) {}

    char* write(char* out, int64_t utcMs)
    {
        if (!offsets_.zone().isValid()) return copy(out, byQt(utcMs));
        constexpr int64_t kDayMs = 86'400'000;
        const int64_t local = utcMs + offsets_.seconds(utcMs) * 1000LL;
        const int64_t day = local >= 0 ? local / kDayMs : -((-local + kDayMs - 1) / kDayMs);
        const auto seconds = static_cast<int>((local - day * kDayMs) / 1000);
        int year = 0, month = 0, date = 0;
        civilFromDays(day, year, month, date);
        // Qt's own way with the years it writes otherwise than in four digits.
        if (year < 1000 || year > 9999) return copy(out, byQt(utcMs));
        put(out, year, 4);
        *out++ = '-';
        put(out, month, 2);
        *out++ = '-';
        put(out, date, 2);
        *out++ = ' ';
        put(out, seconds / 3600, 2);
        *out++ = ':';
        put(out, seconds / 60 % 60, 2);
        *out++ = ':';
        put(out, seconds % 60, 2);
        return out;
    }

private:
    QByteArray byQt(int64_t utcMs) const
    {
        return QDateTime::fromMSecsSinceEpoch(utcMs, offsets_.zone())
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .toUtf8();
    }

    ZoneOffsets offsets_;
};

// csvField(text, true) in UTF-8. A text with half of a UTF-16 pair goes
// through Qt, which writes a lone half as it sees fit.
char* writeCsvText(char* out, const QString& text)
{
    static constexpr std::u16string_view kFormulaStarts = u"=+-@\t\r";
    bool special = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u',' || u == u'"' || u == u'\r' || u == u'\n') special = true;
        if (QChar::isSurrogate(u)) return copy(out, csvField(text, true).toUtf8());
    }
    const bool formula = !text.isEmpty() && kFormulaStarts.find(text.front().unicode()) != std::u16string_view::npos;
    const bool quote = formula || special || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (quote) *out++ = '"';
    if (formula) *out++ = '\'';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u == u'"') *out++ = '"';
            *out++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *out++ = static_cast<char>(0xC0 | (u >> 6));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (u >> 12));
            *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    if (quote) *out++ = '"';
    return out;
}

} // namespace

// The CSV rows, written straight into bytes: a row costs no more than its
// own bytes and a few numbers' digits, where a text per field and its UTF-8
// copy took a long log's export most of its time.
class ExportWriter::Csv {
public:
    explicit Csv(const QTimeZone& zone) : local_(zone)
    {
        for (int k = 0; k < kTrialKindCount; ++k)
            kinds_[static_cast<size_t>(k)] = csvField(kindName(static_cast<TrialKind>(k)), true).toUtf8();
        for (const AnswerMethod method : {AnswerMethod::SelfScored, AnswerMethod::Typed, AnswerMethod::Chosen})
            answers_[static_cast<size_t>(method)] = csvField(answerName(method), false).toUtf8();
    }

    void append(QByteArray& bytes, const LoggedTrial& t)
    {
        // A UTF-16 unit takes at most three bytes, a quote doubled two, and a
        // text two quotes and a '; the rest of a row is far below 320 bytes.
        const qsizetype texts = t.player.size() + t.record.size() + t.source.size() + t.runId.size();
        const qsizetype at = bytes.size();
        bytes.resize(at + 320 + 3 * texts + 12);
        char* out = bytes.data() + at;
        out = writeIsoUtc(out, t.playedAtMs);
        *out++ = ',';
        out = local_.write(out, t.playedAtMs);
        *out++ = ',';
        out = copy(out, kinds_[static_cast<size_t>(t.kind)]);
        for (const int n : {t.itemCount, t.displayMs, t.peekMs, t.correct}) {
            *out++ = ',';
            out = writeNumber(out, n);
        }
        *out++ = ',';
        *out++ = t.success ? '1' : '0';
        *out++ = ',';
        out = writeCsvText(out, t.player);
        *out++ = ',';
        out = writeCsvText(out, t.record);
        *out++ = ',';
        if (t.shownMs) out = writeShortest(out, *t.shownMs);
        *out++ = ',';
        out = writeCsvText(out, t.source);
        *out++ = ',';
        out = writeCsvText(out, t.runId);
        *out++ = ',';
        out = writeNumber(out, t.trial);
        *out++ = ',';
        out = copy(out, answers_[static_cast<size_t>(t.check.method)]);
        const ExtraCounts extra = extraCounts(t);
        for (const std::optional<int> count : {extra.unmatched, extra.hits, extra.falsePicks, extra.digits}) {
            *out++ = ',';
            if (count) out = writeNumber(out, *count);
        }
        *out++ = '\r';
        *out++ = '\n';
        bytes.resize(out - bytes.constData());
    }

    QByteArray buffer; // a page's rows, kept for the next page

private:
    LocalTimes local_;
    std::array<QByteArray, kTrialKindCount> kinds_;
    std::array<QByteArray, 3> answers_;
};

ExportWriter::ExportWriter(QIODevice& out, ExportFormat format, const QTimeZone& zone)
    : out_(out), format_(format), csv_(format == ExportFormat::Csv ? std::make_unique<Csv>(zone) : nullptr)
{
}

ExportWriter::~ExportWriter() = default;

bool ExportWriter::put(const QByteArray& bytes)
{
    return out_.write(bytes) == bytes.size();
}

bool ExportWriter::write(std::span<const LoggedTrial> trials)
{
    if (trials.empty()) return true;
    const bool first = !started_;
    started_ = true;
    if (csv_) {
        QByteArray& bytes = csv_->buffer;
        bytes.resize(0);
        if (first) bytes += csvStart();
        for (const LoggedTrial& t : trials)
            csv_->append(bytes, t);
        return put(bytes);
    }
    // A page of rows as an indented array of its own, its brackets cut away,
    // is exactly those rows' part of the whole array, which joins its objects
    // with ",\n".
    const QByteArray page = QJsonDocument(jsonRows(trials)).toJson(QJsonDocument::Indented);
    return put((first ? QByteArrayLiteral("[\n") : QByteArrayLiteral(",\n")) + page.mid(2, page.size() - 5));
}

bool ExportWriter::finish()
{
    if (csv_) return started_ || put(csvStart());
    // An empty array is written whole: its brackets share no line with rows.
    return put(started_ ? QByteArrayLiteral("\n]\n") : QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
}

QByteArray exportCsv(const std::vector<LoggedTrial>& trials, const QTimeZone& zone)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ExportWriter writer(buffer, ExportFormat::Csv, zone);
    writer.write(trials);
    writer.finish();
    return bytes;
}

QByteArray exportJson(const std::vector<LoggedTrial>& trials)
{
    return QJsonDocument(jsonRows(trials)).toJson(QJsonDocument::Indented);
}

bool writeExport(const std::vector<LoggedTrial>& trials, ExportFormat format, QIODevice& out,
                 const std::function<bool(size_t done, size_t total)>& goOn, const QTimeZone& zone)
{
    constexpr size_t kPiece = 2000;
    const std::span<const LoggedTrial> all(trials);
    ExportWriter writer(out, format, zone);
    for (size_t done = 0; done < all.size(); done += kPiece) {
        if (goOn && !goOn(done, all.size())) return false;
        if (!writer.write(all.subspan(done, std::min(kPiece, all.size() - done)))) return false;
    }
    if (goOn && !goOn(all.size(), all.size())) return false;
    return writer.finish();
}

bool wantsJson(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
}

} // namespace hn::training
