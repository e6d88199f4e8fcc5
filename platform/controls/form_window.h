#pragma once
// A window of the model on screen: its own surface (background, lightweight
// controls) and a widget for every windowed control it holds, built once when
// the form is loaded and torn down before the form goes away.

#include "platform/controls/surface.h"

#include <QPointF>

#include <functional>
#include <unordered_map>
#include <vector>

namespace hn::ui {

// The model's Width and Height are a window's outer size; the title bar and
// borders of the windows the game was laid out for take these many twips:
// borders of 4 pixels left, right and below, and a title bar with its top
// border of 18. With these, every panel of the main window at its start-up
// size of 8800 x 7000 lies whole in the client area: the source-folder
// panel's bottom is 6585 twips down a client area 6670 twips high.
constexpr float kFrameWidthTwips = 120;
constexpr float kFrameHeightTwips = 330;

class FormWindow : public Surface, public Adapter {
public:
    explicit FormWindow(Form& form);
    ~FormWindow() override;
    QWidget* widget() override { return this; }

    Adapter* adapterFor(const Control& c) const;
    QWidget* widgetFor(const Control& c) const;
    // Places the client area at a screen position in twips; without a place
    // the window opens in the middle of the screen. Where the window system
    // places the windows itself (Wayland), it places this one too.
    void placeClientAt(QPointF twips);
    // The client area's size in pixels for the model's outer size, at the zoom.
    QSize clientSize() const;
    // Scales every control to a new zoom; the model does not change.
    void setZoom(double zoom);
    // The window may sit inside a frame of the Qt side's own (menus, a stage
    // for full screen). That frame then takes the sizes the model asks for,
    // and tells this window when it is activated.
    std::function<void(QSize)> clientSizeWanted;
    void activated();
    // Stops every adapter: the model is about to go.
    void detachAll();
    // The close box: the game decides what closing means.
    std::function<void()> closeRequested;

protected:
    void apply(Prop p) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    Form& form() const { return static_cast<Form&>(control()); }
    void build(Control& container, Surface& surface);
    void enrol(Adapter& a);
    void orderTabs();

    std::vector<Adapter*> adapters_;
    std::vector<Surface*> surfaces_;
    std::unordered_map<const Control*, Adapter*> byControl_;
    bool placed_ = false;
    bool pressed_ = false;
};

} // namespace hn::ui
