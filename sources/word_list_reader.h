#pragma once
// The word list file: one word per line, "//" comment lines, written in
// Shift_JIS as Windows writes it (code page 932) or in UTF-8.

#include "game/services.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace hn {

// The most words a list can put into the word pool.
inline constexpr int kMaxListWords = 100;

// The word a line gives, or nullopt for a line that gives none: an empty line,
// or one whose first characters after its leading spaces are "//". A word is
// the line without its leading and trailing spaces, so a line of spaces gives
// the empty word. The ideographic space counts as a space, since players
// indent Japanese text with it.
std::optional<QString> wordOfLine(QStringView line);

// Reads the words of a list, at most 100, in file order, and stops reading at
// the 100th. Lines end with LF, CR LF included. The encoding is UTF-8 when the
// file begins with a byte order mark or its first 64 KiB are valid UTF-8, and
// code page 932 otherwise. Nullopt when the stream fails before the reading is
// done, or a line runs on for more than 64 KiB (no word list has such a line,
// and holding it would take memory the size of the file).
std::optional<QStringList> readWordList(InputStream& in);
std::optional<QStringList> readWordList(QByteArrayView bytes);

} // namespace hn
