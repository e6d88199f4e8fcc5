/*
 * Turns words into comparison keys and scores both kinds of checked answer. matchRecall splits the
 * typed text into lines and gives each line's key to the first shown word with that key that is
 * not yet recalled. scoreRecognition counts each pick against whether that choice was shown.
 */
#include "drills/answer_matching.h"

#include <QRegularExpression>

#include <algorithm>

namespace hn {

namespace {

// Katakana ァ..ヶ and the iteration marks ヽ ヾ sit 0x60 above their hiragana.
QChar hiragana(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE) return QChar(static_cast<char16_t>(u - 0x60));
    return c;
}

} // namespace

QString matchingKey(const QString& word)
{
    const QString normal = word.normalized(QString::NormalizationForm_KC);
    QString key;
    key.reserve(normal.size());
    for (const QChar c : normal)
        if (!c.isSpace()) key += hiragana(c);
    return key;
}

RecallResult matchRecall(const QStringList& shown, const QString& typed)
{
    RecallResult result;
    result.recalled.assign(static_cast<size_t>(shown.size()), false);
    QStringList keys;
    for (const QString& word : shown)
        keys << matchingKey(word);
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : typed.split(lineBreak)) {
        const QString key = matchingKey(line);
        // Blank or all-space lines give an empty key, so they count neither as recalled nor as
        // unmatched.
        if (key.isEmpty()) continue;
        bool shownAtAll = false;
        bool matched = false;
        for (qsizetype i = 0; i < keys.size() && !matched; ++i) {
            if (keys[i] != key) continue;
            shownAtAll = true;
            // A shown word already taken is passed over, so a repeated line can take a later copy.
            // Shown {犬, 犬} and 犬 typed three times give count 2. The third line is still not
            // unmatched, because the word was shown.
            if (result.recalled[static_cast<size_t>(i)]) continue;
            result.recalled[static_cast<size_t>(i)] = true;
            ++result.count;
            matched = true;
        }
        if (!shownAtAll) ++result.unmatched;
    }
    return result;
}

RecognitionResult scoreRecognition(const std::vector<bool>& shown, const std::vector<bool>& picked)
{
    RecognitionResult result;
    for (size_t i = 0; i < shown.size() && i < picked.size(); ++i) {
        if (!picked[i]) continue;
        if (shown[i])
            ++result.hits;
        else
            ++result.falsePicks;
    }
    // Example: 3 hits and 4 false picks give 0, not -1.
    result.count = std::max(0, result.hits - result.falsePicks);
    return result;
}

} // namespace hn
