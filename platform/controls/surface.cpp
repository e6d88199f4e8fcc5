#include "platform/controls/surface.h"

#include "platform/controls/bevels.h"
#include "platform/controls/units.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>
#include <QToolTip>

#include <cmath>

namespace hn::ui {

namespace {

void paintLabel(QPainter& p, const Label& l)
{
    const QRectF r = pixelRectF(l);
    if (l.backStyle() == 1) p.fillRect(r, toQColor(l.backColor()));
    if (l.caption().isEmpty()) return;
    const QFont font = fontFor(l);
    p.setFont(font);
    p.setPen(l.enabled() ? toQColor(l.foreColor())
                         : QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    QTextOption option;
    const Qt::Alignment across = l.alignment() == kAlignRight    ? Qt::AlignRight
                                 : l.alignment() == kAlignCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    option.setAlignment(across | Qt::AlignTop);
    // A label sized to its caption shows all of it; any other label keeps its
    // text inside its box and wraps it only where it has room for a second line.
    if (l.autoSize()) {
        option.setWrapMode(QTextOption::NoWrap);
        p.drawText(r, l.caption(), option);
        return;
    }
    const bool wraps = r.height() > QFontMetricsF(font).lineSpacing();
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(r, l.caption(), option);
    p.restore();
}

void paintImage(QPainter& p, const Image& img)
{
    const QRectF r = pixelRectF(img);
    const QImage image = img.picture() ? img.picture()->image() : QImage();
    if (!image.isNull()) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        if (img.stretch()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(r, image);
        } else {
            // An unstretched picture keeps its own size, scaled only with the window.
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(r.topLeft(), QSizeF(image.size()) * zoomOf(img)), image);
        }
        p.restore();
    }
    if (img.borderStyle() == 1) drawSunkenEdge(p, r.toRect());
}

void paintLine(QPainter& p, const Line& line)
{
    // About one logical pixel wide at the window's zoom, so a scaled screen shows the lines as
    // boldly as the rest, but a whole number of device pixels, so every line
    // comes out equally wide.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    QPen pen(toQColor(line.foreColor()), std::max(1.0, std::round(ratio * zoomOf(line))) / ratio);
    pen.setCosmetic(false);
    p.setPen(pen);
    p.drawLine(QPointF(toPixels(line, line.x1()), toPixels(line, line.y1())),
               QPointF(toPixels(line, line.x2()), toPixels(line, line.y2())));
}

} // namespace

void LightAdapter::paint(QPainter& p) const
{
    const Control& c = control();
    if (!c.visible()) return;
    switch (c.kind()) {
    case Kind::Label:
        paintLabel(p, static_cast<const Label&>(c));
        break;
    case Kind::Image:
        paintImage(p, static_cast<const Image&>(c));
        break;
    case Kind::Line:
        paintLine(p, static_cast<const Line&>(c));
        break;
    default:
        break;
    }
}

bool LightAdapter::hit(const QPointF& at) const
{
    const Control& c = control();
    return c.visible() && c.kind() != Kind::Line && pixelRectF(c).contains(at);
}

void LightAdapter::apply(Prop p)
{
    // A hidden control shows no change, except the change that hides it.
    if (p != Prop::Visible && !control().visible()) return;
    if (p == Prop::ToolTipText) return;
    surface_.update();
}

Surface::Surface(Control& container, QWidget* parent) : QWidget(parent), container_(&container)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Surface::~Surface()
{
    detachSurface();
}

LightAdapter& Surface::addLightweight(Control& c)
{
    light_.push_back(std::make_unique<LightAdapter>(c, *this));
    return *light_.back();
}

void Surface::detachSurface()
{
    container_ = nullptr;
    for (auto& l : light_)
        l->detach();
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!container_) {
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    p.fillRect(rect(), toQColor(container_->backColor()));
    paintBorder(p);
    // Back to front, so that the earlier control ends up on top.
    for (auto it = light_.rbegin(); it != light_.rend(); ++it)
        (*it)->paint(p);
}

bool Surface::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip && container_) {
        auto* help = static_cast<QHelpEvent*>(e);
        for (const auto& l : light_)
            if (l->hit(help->pos())) {
                if (l->control().toolTipText().isEmpty()) break;
                QToolTip::showText(help->globalPos(), l->control().toolTipText(), this);
                return true;
            }
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QWidget::event(e);
}

FrameWidget::FrameWidget(Frame& model, QWidget* parent) : Surface(model, parent), Adapter(model) {}

void FrameWidget::apply(Prop p)
{
    const Control& c = control();
    if (applyPlacement(*this, c, p)) return;
    switch (p) {
    case Prop::Font:
        setFont(fontFor(c));
        break;
    case Prop::BackColor:
    case Prop::BorderStyle:
        update();
        break;
    default:
        break;
    }
}

void FrameWidget::paintBorder(QPainter& p)
{
    if (!attached() || static_cast<const Frame&>(control()).borderStyle() != 1) return;
    // A frame's line runs through the middle of its caption's line, caption or not.
    const int top = fontMetrics().height() / 2;
    drawEtchedEdge(p, rect().adjusted(0, top, 0, 0));
}

// A click on a frame belongs to the frame, never to the window behind it.
void FrameWidget::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}
void FrameWidget::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
}

} // namespace hn::ui
