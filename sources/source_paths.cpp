/*
 * Turns the path box's text into the word list file or the picture folder; "a/b/c.jpg", for
 * example, gives the folder "a/b".
 */
#include "sources/source_paths.h"

namespace hn {

QString wordListPath(const QString& box)
{
    return box.right(3) == u"txt" ? box : QStringLiteral("言葉のリスト.txt");
}

std::optional<QString> pictureFolderPath(const QString& box)
{
    if (box.isEmpty()) return QStringLiteral("絵のホルダ");
    const qsizetype slash = box.lastIndexOf(u'/');
    if (slash < 0) return std::nullopt;
    return box.left(slash);
}

} // namespace hn
