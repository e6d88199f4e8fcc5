#pragma once
// Decoding picture files with Qt's image readers, on every core at once.

#include "game/services.h"

#include <QString>
#include <QThreadPool>

#include <functional>

namespace hn {

// Decodes one JPEG, GIF or BMP file (told apart by content, not by name) to at
// most `most` pixels in either direction; the picture is squeezed, not
// cropped, since the game stretches every picture to a square anyway. A null
// image when the file is missing, not a plain file, of another kind, cut
// short, broken, or declares more pixels than can safely be decoded.
QImage decodePicture(const QString& path, QSize most);

class ImageFileLoader : public PictureLoader {
public:
    std::vector<QImage> load(const QStringList& paths, QSize fit) override;

    // The device pixel ratio of the screen the pictures will be shown on; the
    // program sets it, headless runs keep 1.
    std::function<qreal()> pixelRatio;
    // Called with true before the decoding starts and false once it is done,
    // so that the program can show a busy cursor meanwhile.
    std::function<void(bool)> busy;

private:
    QThreadPool pool_;
};

} // namespace hn
