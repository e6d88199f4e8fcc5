#pragma once
// The words of one script line: bare words and double-quoted texts.

#include <QString>
#include <QStringList>

#include <optional>

namespace hn::scenario {

struct Word {
    QString text;
    bool quoted = false;
};

// Splits a line into words; nullopt and a reason for a malformed text.
std::optional<std::vector<Word>> splitLine(const QString& line, QString* error);

// Writes a text in double quotes with the script's escapes.
QString quote(const QString& text);

}  // namespace hn::scenario
