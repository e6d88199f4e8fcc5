// The floors of the start-up benchmark: the least a Qt Widgets program does to
// put a window on screen. It opens one empty window of the game's main window
// client size (8800 x 7000 twips less its frame) and runs the event loop; with
// the argument "label" the window shows one Japanese label, which adds the
// finding of a font that has the characters.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(579, 433);
    if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
        auto* label = new QLabel(QStringLiteral("記憶力を試します"), &window);
        label->move(20, 20);
    }
    window.show();
    return QApplication::exec();
}
