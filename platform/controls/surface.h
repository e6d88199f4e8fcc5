#pragma once
// The surface of a container (a window or a frame). Labels, images and lines
// are lightweight: they have no widget of their own but are drawn by their
// container, under its windowed controls, the earlier of two drawn over the
// later, as the window definitions stack them.

#include "platform/controls/adapter.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace hn::ui {

class Surface;

// A label, an image or a line: a change repaints its container.
class LightAdapter : public Adapter {
public:
    LightAdapter(Control& model, Surface& surface) : Adapter(model), surface_(surface) {}
    void paint(QPainter& p) const;
    // True where the control shows and the point lies on it.
    bool hit(const QPointF& at) const;

protected:
    void apply(Prop p) override;

private:
    Surface& surface_;
};

class Surface : public QWidget {
public:
    Surface(Control& container, QWidget* parent);
    ~Surface() override;

    // Adds the container's next lightweight control, front to back.
    LightAdapter& addLightweight(Control& c);
    // Stops drawing the model: the window is being torn down.
    void detachSurface();
    Control* container() const { return container_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    // The frame's border, drawn between the background and the lightweight controls.
    virtual void paintBorder(QPainter&) {}

private:
    Control* container_;
    std::vector<std::unique_ptr<LightAdapter>> light_;
};

// A frame: a surface with a border; hiding or disabling it hides or disables
// everything inside, so nothing in a hidden frame takes input.
class FrameWidget : public Surface, public Adapter {
public:
    FrameWidget(Frame& model, QWidget* parent);
    QWidget* widget() override { return this; }

protected:
    void apply(Prop p) override;
    void paintBorder(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

} // namespace hn::ui
