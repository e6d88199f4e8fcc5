#include "sources/source_handlers.h"

#include "game/game.h"

#include <QImage>

namespace hn {

void LoadBuiltinPictures(Game& g)
{
    for (int i = 0; i < g.windows.main.img2.size(); ++i) {
        // Each small GIF is decoded the first time a trial shows it, and then only shared.
        g.windows.main.img2[i].setPicture(PictureData::deferred(QStringLiteral(":/pictures/%1.gif").arg(i, 2, 10, QLatin1Char('0')),
                                                     QStringLiteral("builtin %1").arg(i)));
    }
}

}  // namespace hn
