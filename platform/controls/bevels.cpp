#include "platform/controls/bevels.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace hn::ui {

namespace {

// Draws top and left sides in topLeft, then bottom and right in bottomRight. Drawing them last
// lets the bottom and right sides take the corners the two colours share.
void edge(QPainter& p, const QRect& box, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
}

} // namespace

// Draws bevelled edges in the application palette's Light, Midlight, Dark and Shadow colours, with
// antialiasing off so each line is one crisp pixel. Each public function saves and restores the
// painter, leaving its pen, brush and hints as the caller set them.
void drawRaisedFace(QPainter& p, const QRect& r, const QColor& face, bool pressed)
{
    if (r.width() < 1 || r.height() < 1) return;
    const QPalette pal = QGuiApplication::palette();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, face);
    if (pressed) {
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        // Pressed shows one Dark ring. The -1 adjust keeps drawRect, whose outline spans width
        // plus one pixels, inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        edge(p, r, pal.color(QPalette::Midlight), pal.color(QPalette::Shadow));
        edge(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
    }
    p.restore();
}

void drawSunkenEdge(QPainter& p, const QRect& r)
{
    if (r.width() < 2 || r.height() < 2) return;
    const QPalette pal = QGuiApplication::palette();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    edge(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    edge(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
    p.restore();
}

void drawEtchedEdge(QPainter& p, const QRect& r)
{
    if (r.width() < 2 || r.height() < 2) return;
    const QPalette pal = QGuiApplication::palette();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(pal.color(QPalette::Light));
    // Light is offset one pixel down-right, then Dark is drawn over it, so each etched line reads
    // Dark above Light.
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -2, -2));
    p.restore();
}

} // namespace hn::ui
