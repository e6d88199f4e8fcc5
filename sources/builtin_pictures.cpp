#include "sources/builtin_pictures.h"

#include "engine/game.h"

#include <QImage>

namespace hn {

void LoadBuiltinPictures(Game& g)
{
    for (int i = 0; i < g.f.img2.size(); ++i) {
        // Each small GIF is decoded once here and then only shared.
        QImage image(QStringLiteral(":/pictures/%1.gif").arg(i, 2, 10, QLatin1Char('0')));
        g.f.img2[i].setPicture(std::make_shared<const PictureData>(
            PictureData{std::move(image), QStringLiteral("builtin %1").arg(i)}));
    }
}

}  // namespace hn
