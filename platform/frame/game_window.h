#pragma once
// The frame the main window is shown in: the menu bar above the client area
// the game defines, and a stage around it. Normally the stage is exactly the
// client area; in full screen it fills the screen in the window's background
// colour and holds the client area in its middle, as large as fits.

#include "platform/controls/form_window.h"
#include "platform/menus/menu_bar.h"

#include <QMainWindow>

class QLabel;

namespace hn::ui {

class Stage;

class GameWindow : public QMainWindow {
public:
    // Takes `client` (a window built for the main form) into this frame,
    // which from now on is the window on screen and goes when it goes.
    explicit GameWindow(FormWindow& client);

    MenuBar& menus() { return *menus_; }
    FormWindow& client() { return client_; }

    // The zoom in percent outside full screen.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    // The largest step the screen holds the window at.
    int largestZoom() const;
    bool inFullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);

    // A line below the client area, for what the additions beside the game
    // tell the player while they are on (the adaptive level). An empty text
    // takes the line away; the window keeps its client area either way.
    void setStatusText(const QString& text);
    QString statusText() const;
    // A short note on that line for a few seconds, beside the text.
    void showNote(const QString& note);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void fitClient();
    void resizeToClient(QSize client);
    // Moves a window grown by a zoom back inside its screen.
    void keepOnScreen();
    // The height of what the frame shows above and below the client area.
    int chromeHeight() const;

    FormWindow& client_;
    Stage* stage_;
    MenuBar* menus_;
    int zoom_ = 100;
    bool fullScreen_ = false;
    QRect windowed_; // where the window was before full screen
    QLabel* status_ = nullptr;
};

} // namespace hn::ui
