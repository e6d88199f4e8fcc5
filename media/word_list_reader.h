#pragma once
// The word list file: one word per line, "//" comment lines, written in
// Shift_JIS as Windows writes it (code page 932), in UTF-8, or in UTF-16 with
// a byte order mark.

#include "media/byte_stream.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace hn {

// The most words a list can put into the word pool.
inline constexpr int kMaxListWords = 100;

// A line longer than this, in bytes before its line end (UTF-16 counted as
// UTF-8), is skipped whole: no word list has such a line, and holding it
// would take memory the size of the file.
inline constexpr qsizetype kMaxWordLineBytes = qsizetype{1} << 20;

// A file is read no further than this. A word list is a few kilobytes; the
// limit only keeps a huge file from holding the game up while it is read.
inline constexpr qint64 kMaxWordListBytes = qint64{64} << 20;

// The word a line gives, or nullopt for a line that gives none: an empty line,
// or one whose first characters after its leading spaces are "//". A word is
// the line without its leading and trailing spaces, so a line of spaces gives
// the empty word. The ideographic space counts as a space, since players
// indent Japanese text with it.
std::optional<QString> wordOfLine(QStringView line);

// Reads the words of a list, at most 100, in file order, and stops reading at
// the 100th. Lines end with LF, CR LF included. NUL characters and carriage
// returns are dropped from a line before it is decoded and looked at: they are
// invisible on the board, and a word made of them would look like no word at
// all, so a line of nothing else counts as empty.
//
// A byte order mark decides the encoding: UTF-8, UTF-16 LE or UTF-16 BE.
// Without one, lines of plain ASCII read the same in every encoding; the
// first line with another byte decides between UTF-8 and code page 932, by
// whether the 64 KiB from that byte on are valid UTF-8.
//
// Nullopt when the stream fails before the reading is done. Lines beyond
// kMaxWordLineBytes are skipped, and the list ends at kMaxWordListBytes as
// if the file ended there.
std::optional<QStringList> readWordList(InputStream& in);
std::optional<QStringList> readWordList(QByteArrayView bytes);

} // namespace hn
