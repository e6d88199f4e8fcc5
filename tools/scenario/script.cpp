/*
 * Splits a script line into bare words and double-quoted texts, and writes texts back in that
 * quoted form. splitLine walks the line once by index, and quote emits only escapes that splitLine
 * reads back, so a text that is quoted and then split again comes back unchanged.
 */
#include "tools/scenario/script.h"

namespace hn::scenario {

// Blanks are only space, tab and carriage return. A word that does not start with a double quote
// runs to the next blank, so a quote inside it is kept as it stands: ab"c is one bare word.
std::optional<std::vector<Word>> splitLine(const QString& line, QString* error)
{
    std::vector<Word> words;
    const qsizetype n = line.size();
    qsizetype i = 0;
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    while (i < n) {
        while (i < n && blank(line[i])) ++i;
        if (i >= n) break;
        if (line[i] != u'"') {
            const qsizetype start = i;
            while (i < n && !blank(line[i])) ++i;
            words.push_back({line.mid(start, i - start), false});
            continue;
        }
        // Skips the opening quote; text collects the unescaped characters up to the closing quote.
        ++i;
        QString text;
        bool closed = false;
        while (i < n) {
            const QChar c = line[i++];
            if (c == u'"') {
                closed = true;
                break;
            }
            if (c != u'\\') {
                text += c;
                continue;
            }
            // A backslash at the very end leaves closed false, so the line fails as unterminated
            // text.
            if (i >= n) break;
            const QChar e = line[i++];
            switch (e.unicode()) {
            case u'"': text += u'"'; break;
            case u'\\': text += u'\\'; break;
            case u'r': text += u'\r'; break;
            case u'n': text += u'\n'; break;
            case u't': text += u'\t'; break;
            case u'b': text += u'\b'; break;
            case u'u': {
                bool ok = false;
                const uint code = i + 4 <= n ? line.mid(i, 4).toUInt(&ok, 16) : 0;
                if (!ok) {
                    *error = QStringLiteral("bad \\u escape");
                    return std::nullopt;
                }
                text += QChar(static_cast<char16_t>(code));
                i += 4;
                break;
            }
            default:
                *error = QStringLiteral("unknown escape \\") + e;
                return std::nullopt;
            }
        }
        if (!closed) {
            *error = QStringLiteral("unterminated text");
            return std::nullopt;
        }
        // A closing quote must be followed by a blank or the end of the line, so "a"b is an error
        // rather than two words.
        if (i < n && !blank(line[i])) {
            *error = QStringLiteral("text not followed by a blank");
            return std::nullopt;
        }
        words.push_back({text, true});
    }
    return words;
}

QString quote(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

}  // namespace hn::scenario
