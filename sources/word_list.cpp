#include "game/game.h"
#include "sources/source_handlers.h"
#include "game/services.h"
#include "sources/source_paths.h"
#include "media/word_list_reader.h"
#include "game/numbers.h"

namespace hn {

namespace {

// The words of the list at `path`, or nullopt when it cannot be opened or read.
std::optional<QStringList> readList(Game& g, const QString& path)
{
    if (!g.services.textFiles) return std::nullopt;
    std::unique_ptr<InputStream> file = g.services.textFiles->open(path);
    if (!file) return std::nullopt;
    return readWordList(*file);
}

} // namespace

void chk1_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    if (f.chk1.value() == 1) {
        const QString path = wordListPath(f.txtPath.text());
        // The words wait in a list of their own until the whole file has been
        // read, so that a file failing halfway never leaves a few of its words
        // in the pool among the built-in ones.
        const std::optional<QStringList> words = readList(g, path);
        if (!words) {
            f.lblKekka.setCaption(QStringLiteral("言葉のリストが読込めませんでした"));
            f.lblKekka.setVisible(true);
            g.state.test.Swithlst = false;
            f.fra7.setVisible(true);
            f.txtPath.setText(
                QStringLiteral("読込めなかったら、ここに｢言葉のリスト.txt｣の場所を入れてからチェックしてください｡"));
            return;
        }
        const int count = static_cast<int>(words->size());
        if (count >= 9) {
            for (int i = 0; i < count; ++i)
                g.state.Kotoba[static_cast<size_t>(i)] = words->at(i);
            g.state.test.orjlst1 = static_cast<int16_t>(count);
            f.lblKekka.setCaption(numberText(int32_t{count}) + QStringLiteral(" 個、読み込みました"));
            f.lblKekka.setVisible(true);
            f.fra7.setVisible(false);
            f.chk1.setToolTipText(QStringLiteral("元の単語に戻します"));
            g.state.test.Swithlst = true;
            return;
        }
    }
    SetBuiltinWords(g);
    f.chk1.setToolTipText(QStringLiteral("同じホルダの『言葉のリスト.txt』から単語を読み込みます"));
    f.lblKekka.setCaption(QStringLiteral("元のリストに戻しました"));
    f.lblKekka.setVisible(true);
    g.state.test.Swithlst = false;
}

} // namespace hn
