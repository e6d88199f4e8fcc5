/*
 * Builds a Qt widget for each windowed control of a form, hands its labels, images and lines to
 * the surfaces to draw, and passes property changes from the model to Qt and window input back to
 * the model. The constructor must enrol the window, build, chain the tab order and only then apply
 * every property, so each adapter finds all the widgets made. A control-to-adapter map serves
 * lookups by control. Size flows both ways: apply turns the model's outer size into a client size,
 * and resizeEvent turns a user's resize back into twips. After detachAll, attached() is false and
 * no event reaches the model.
 */
#include "platform/controls/form_window.h"

#include "platform/controls/choice_buttons.h"
#include "platform/controls/command_button.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/text_boxes.h"
#include "platform/controls/units.h"
#include "platform/controls/window_system.h"
#include "forms/desktop.h"
#include "forms/player.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace hn::ui {

namespace {

bool isLightweight(Kind k)
{
    return k == Kind::Label || k == Kind::Image || k == Kind::Line;
}

} // namespace

FormWindow::FormWindow(Form& form) : Surface(form, nullptr), Adapter(form)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The window enrols first, so adapters_ starts with it and byControl_ maps the form itself to
    // this window.
    enrol(*this);
    build(form, *this);
    orderTabs();
    for (Adapter* a : adapters_)
        a->applyAll();
}

FormWindow::~FormWindow()
{
    detachAll();
}

void FormWindow::enrol(Adapter& a)
{
    adapters_.push_back(&a);
    // A control enrolled twice keeps only its latest adapter in the map.
    byControl_[&a.control()] = &a;
}

void FormWindow::build(Control& container, Surface& surface)
{
    const auto& kids = container.children();
    // Forward order here, because addLightweight takes the controls front to back and the surface
    // paints them in reverse.
    for (Control* c : kids)
        if (isLightweight(c->kind())) enrol(surface.addLightweight(*c));
    // Qt stacks a later sibling over an earlier one; the definitions stack
    // the earlier on top, so the widgets are made from the back.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Control& c = **it;
        switch (c.kind()) {
        case Kind::Frame: {
            // Its children are built onto the frame's own surface; surfaces_ lets detachAll and
            // setZoom reach nested frames.
            auto* frame = new FrameWidget(static_cast<Frame&>(c), &surface);
            enrol(*frame);
            surfaces_.push_back(frame);
            build(c, *frame);
            break;
        }
        case Kind::CommandButton:
            enrol(*new ButtonWidget(static_cast<CommandButton&>(c), &surface));
            break;
        case Kind::CheckBox:
            enrol(*new CheckBoxWidget(static_cast<CheckBox&>(c), &surface));
            break;
        case Kind::OptionButton:
            enrol(*new OptionButtonWidget(static_cast<OptionButton&>(c), &surface));
            break;
        case Kind::HScrollBar:
            enrol(*new ScrollBarWidget(static_cast<HScrollBar&>(c), &surface));
            break;
        case Kind::TextBox: {
            auto& box = static_cast<TextBox&>(c);
            // MultiLine picks the widget class once, at build time.
            if (box.multiLine())
                enrol(*new MultiBoxWidget(box, &surface));
            else
                enrol(*new LineBoxWidget(box, &surface));
            break;
        }
        default:
            break; // lightweight controls above; timers have nothing to show
        }
    }
}

void FormWindow::orderTabs()
{
    QWidget* previous = nullptr;
    // Controls without a widget (lightweight ones, timers) are skipped, so a tab order of A, a
    // label, B links A straight to B.
    for (Control* c : form().tabOrder()) {
        QWidget* w = widgetFor(*c);
        if (!w) continue;
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

Adapter* FormWindow::adapterFor(const Control& c) const
{
    const auto it = byControl_.find(&c);
    return it == byControl_.end() ? nullptr : it->second;
}

QWidget* FormWindow::widgetFor(const Control& c) const
{
    Adapter* a = adapterFor(c);
    return a ? a->widget() : nullptr;
}

void FormWindow::detachAll()
{
    // The zoom is kept by the form's address, which a later form may reuse.
    if (attached()) hn::ui::setZoom(form(), 1.0);
    // The window's own adapter is in adapters_, so it is detached here too, before every surface
    // stops drawing.
    for (Adapter* a : adapters_)
        a->detach();
    detachSurface();
    for (Surface* s : surfaces_)
        s->detachSurface();
}

QSize FormWindow::clientSize() const
{
    const Form& f = form();
    // With the 15 twips a pixel the frame constants assume, an outer width of 8800 gives 8680
    // twips, rounding to 579 pixels; a model smaller than the frame still gives 1 x 1.
    return QSize(static_cast<int>(std::lround(toPixels(f, f.width() - kFrameWidthTwips))),
                 static_cast<int>(std::lround(toPixels(f, f.height() - kFrameHeightTwips))))
        .expandedTo(QSize(1, 1));
}

void FormWindow::setZoom(double zoom)
{
    // The lightweight controls have no widget, so after the adapters rescale, each surface is
    // repainted to redraw them.
    if (!attached() || zoom == zoomOf(form())) return;
    hn::ui::setZoom(form(), zoom);
    for (Adapter* a : adapters_)
        a->applyScale();
    update();
    for (Surface* s : surfaces_)
        s->update();
}

void FormWindow::placeClientAt(QPointF twips)
{
    // Set even where the window system places windows, so showing the form never recentres it.
    placed_ = true;
    if (windowSystemPlacesWindows()) return;
    window()->move(
        QPoint(static_cast<int>(std::lround(toPixels(twips.x()))), static_cast<int>(std::lround(toPixels(twips.y())))));
}

void FormWindow::apply(Prop p)
{
    Form& f = form();
    switch (p) {
    case Prop::Caption:
        window()->setWindowTitle(f.caption());
        break;
    case Prop::Width:
    case Prop::Height:
        // Inside an outer frame, the frame is asked to take the size instead of this widget.
        if (clientSizeWanted)
            clientSizeWanted(clientSize());
        else
            resize(clientSize());
        break;
    case Prop::BackColor:
        update();
        // A frame around the window (the full-screen stage) shows the colour too.
        if (!isWindow()) parentWidget()->update();
        break;
    case Prop::Font:
        setFont(fontFor(f));
        break;
    case Prop::Visible: {
        QWidget* frame = window();
        // Hiding changes nothing here, and showing an already visible window does nothing.
        if (!f.shown() || frame->isVisible()) break;
        // Centred on the primary screen's free area only on the first show, and only if
        // placeClientAt was never called.
        if (!placed_) {
            placed_ = true;
            const QScreen* screen = windowSystemPlacesWindows() ? nullptr : QGuiApplication::primaryScreen();
            if (screen) {
                QRect place(QPoint(), frame->size());
                place.moveCenter(screen->availableGeometry().center());
                frame->move(place.topLeft());
            }
        }
        show();
        frame->show();
        // Only the model's active form is raised and given activation.
        if (f.desktop().activeForm() == &f) {
            frame->raise();
            frame->activateWindow();
        }
        break;
    }
    default:
        break;
    }
}

void FormWindow::closeEvent(QCloseEvent* e)
{
    // The window goes only when the game unloads its form.
    e->ignore();
    if (attached() && closeRequested) closeRequested();
}

void FormWindow::resizeEvent(QResizeEvent* e)
{
    Surface::resizeEvent(e);
    // Sizes Qt reports because the model asked for them are no news to the model.
    if (ModelSync::active() || !attached() || !isVisible() || size() == clientSize()) return;
    const double zoom = zoomOf(form());
    form().resize(static_cast<float>(toTwips(width() / zoom)) + kFrameWidthTwips,
                  static_cast<float>(toTwips(height() / zoom)) + kFrameHeightTwips);
}

void FormWindow::mousePressEvent(QMouseEvent* e)
{
    pressed_ = e->button() == Qt::LeftButton;
}

void FormWindow::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs the left button both pressed and released over the window, with the release
    // inside it.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && attached()) player::click(form());
}

void FormWindow::changeEvent(QEvent* e)
{
    Surface::changeEvent(e);
    // An embedded window is not told here; its outer frame calls activated() itself.
    if (e->type() == QEvent::ActivationChange && isWindow()) activated();
}

void FormWindow::activated()
{
    if (isActiveWindow() && !ModelSync::active() && attached()) form().desktop().activate(form());
}

} // namespace hn::ui
