// The floor of the start-up benchmark: the least a Qt Widgets program does to
// put a window on screen. It opens one empty window of the game's main window
// client size (8800 x 7000 twips less its frame) and runs the event loop.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(579, 433);
    window.show();
    return QApplication::exec();
}
