#include "game/game.h"
#include "sources/source_handlers.h"
#include "game/services.h"
#include "sources/source_paths.h"
#include "game/numbers.h"

#include <algorithm>
#include <array>

namespace hn {

namespace {

constexpr int kMostPictures = 100;

// The largest place a picture is ever shown: the single display of the large
// board, a square of the board's width (6000 twips) less 720, at 15 twips a
// pixel. Decoding no larger than this keeps a folder of photos small.
constexpr int kLargestDisplayPixels = (6000 - 720) / 15;

// A picture's name ends in one of these, case and all: ".Jpg" does not count.
bool isPictureName(const QString& name)
{
    static const std::array<QString, 8> kEndings = {
        QStringLiteral(".jpg"), QStringLiteral(".JPG"), QStringLiteral(".jpeg"), QStringLiteral(".JPEG"),
        QStringLiteral(".gif"), QStringLiteral(".GIF"), QStringLiteral(".bmp"),  QStringLiteral(".BMP")};
    return std::any_of(kEndings.begin(), kEndings.end(),
                       [&](const QString& e) { return name.endsWith(e, Qt::CaseSensitive); });
}

// Loads the pictures of the folder named by txtPath into img3. Returns how many
// it loaded, or nullopt when the folder cannot be found or listed or a picture
// cannot be loaded; the pictures before a bad one stay in img3 all the same.
std::optional<int> loadPictures(Game& g)
{
    const std::optional<QString> cut = pictureFolderPath(g.windows.main.txtPath.text());
    if (!cut) return std::nullopt;
    const QString& folder = *cut;
    if (!g.services.folders || !g.services.pictures) return std::nullopt;
    // A path just under the root, such as "/a.jpg", leaves nothing before its slash.
    std::optional<QStringList> names = g.services.folders->plainFiles(folder.isEmpty() ? QStringLiteral("/") : folder);
    if (!names) return std::nullopt;
    // The listing comes in no set order; by name, the same folder always gives
    // the same first hundred.
    std::sort(names->begin(), names->end());

    QStringList chosen, paths;
    for (const QString& name : *names) {
        if (!isPictureName(name)) continue;
        chosen.append(name);
        paths.append(folder + u'/' + name);
        if (chosen.size() == kMostPictures) break;
    }
    const std::vector<Picture> pictures = g.services.pictures->load(paths, QSize(kLargestDisplayPixels, kLargestDisplayPixels));
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at >= pictures.size() || !pictures[at]) return std::nullopt;
        g.windows.main.img3[static_cast<int>(i)].setPicture(pictures[at]);
    }
    return static_cast<int>(chosen.size());
}

} // namespace

void chk2_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    if (f.chk2.value() == 1) {
        const std::optional<int> count = loadPictures(g);
        if (!count) {
            f.lblKekka.setCaption(QStringLiteral("絵が読込めませんでした"));
            f.lblKekka.setVisible(true);
            f.fra7.setVisible(true);
            f.txtPath.setText(
                QStringLiteral("読込めなかったら、ここに｢絵のホルダ｣の場所を入れてからチェックしてください｡"));
            g.state.test.Swithlst = false;
            return;
        }
        if (*count >= 9) {
            g.state.test.orjlst2 = static_cast<int16_t>(*count);
            f.lblKekka.setCaption(numberText(int32_t{*count}) + QStringLiteral(" 個、読み込みました"));
            f.lblKekka.setVisible(true);
            f.fra7.setVisible(false);
            f.chk2.setToolTipText(QStringLiteral("元の絵に戻します"));
            g.state.test.Swithlst = true;
            return;
        }
    }
    f.chk2.setToolTipText(QStringLiteral("同じホルダの『絵のホルダ』から絵を読み込みます"));
    f.lblKekka.setCaption(QStringLiteral("元のリストに戻しました"));
    f.lblKekka.setVisible(true);
    g.state.test.Swithlst = false;
}

} // namespace hn
