// Feeds arbitrary bytes to the word list reader, and through it to the word
// list check box. The first two bytes shape the file: how often the rest is
// repeated (so that short inputs still reach past the part read to tell the
// encoding) and how many bytes each read of the file delivers. Whatever the
// bytes, the reader must give the same words however the file arrives, never
// fail on bytes that all arrive, never give a word holding a NUL or a CR, and
// the check box must either take the words, keeping the typed path, or put
// the built-in ones back, leaving the score list alone.

#include "game/game.h"
#include "game/services.h"
#include "media/word_list_reader.h"
#include "tools/scenario/runner.h"

#include <QByteArray>
#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Serves a fixed text, at most `step` bytes a read, the way a slow disk or a
// pipe might.
class ChunkedStream : public hn::InputStream {
public:
    ChunkedStream(const QByteArray& bytes, qint64 step) : bytes_(bytes), step_(step) {}
    qint64 read(char* data, qint64 max) override
    {
        const qint64 n = std::min({max, step_, qint64(bytes_.size()) - at_});
        if (n > 0) std::memcpy(data, bytes_.constData() + at_, size_t(n));
        at_ += std::max<qint64>(n, 0);
        return std::max<qint64>(n, 0);
    }

private:
    QByteArray bytes_;
    qint64 step_;
    qint64 at_ = 0;
};

class OneFile : public hn::TextFileReader {
public:
    QByteArray bytes;
    qint64 step = 1;
    std::unique_ptr<hn::InputStream> open(const QString&) override
    {
        return std::make_unique<ChunkedStream>(bytes, step);
    }
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "word_list_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static hn::scenario::Runner runner;
    static OneFile file;
    static const std::array<QString, 100> builtin = runner.game->state.Kotoba;

    if (size < 2) return 0;
    const int repeats = 1 + data[0] % 64;
    const qint64 step = 1 + qint64(data[1]) * 997;
    const QByteArray piece(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const QByteArray bytes = piece.repeated(repeats);

    const std::optional<QStringList> whole = hn::readWordList(QByteArrayView(bytes));
    // Bytes held in memory always arrive, so the list is always read.
    check(whole.has_value());
    check(whole->size() <= hn::kMaxListWords);
    for (const QString& w : *whole) {
        check(w.isEmpty() || (!isSpace(w.front()) && !isSpace(w.back())));
        check(!w.startsWith(u"//"));
        check(!w.contains(u'\0') && !w.contains(u'\r'));
    }
    ChunkedStream chunked(bytes, step);
    check(hn::readWordList(chunked) == whole);

    // The same file behind the check box.
    hn::Game& g = *runner.game;
    file.bytes = bytes;
    file.step = step;
    g.services.textFiles = &file;
    g.windows.main.chk1.setValue(0);
    g.windows.main.txtPath.setText(QStringLiteral("list.txt"));
    g.windows.main.chk1.setValue(1);
    check(g.state.test.Itiran.isEmpty() && g.state.test.ban == 0);
    const int count = int(whole->size());
    if (count >= 9) {
        check(g.state.test.Swithlst && g.state.test.orjlst1 == count);
        check(g.windows.main.txtPath.text() == QStringLiteral("list.txt"));
        for (int i = 0; i < count; ++i)
            check(g.state.Kotoba[size_t(i)] == whole->at(i));
    } else {
        // Too few words: the built-in words, untouched.
        check(!g.state.test.Swithlst && g.state.Kotoba == builtin);
    }
    return 0;
}
