#include "platform/controls/units.h"

#include "game/main_window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>
#include <unordered_map>

namespace hn::ui {

namespace {

// Only windows the player has zoomed are listed; a window not listed is at 1.
std::unordered_map<const Form*, double>& zooms()
{
    static std::unordered_map<const Form*, double> table;
    return table;
}

} // namespace

double zoomOf(const Control& c)
{
    const auto& table = zooms();
    if (table.empty() || !c.form()) return 1.0;
    const auto it = table.find(c.form());
    return it == table.end() ? 1.0 : it->second;
}

void setZoom(const Form& form, double zoom)
{
    if (zoom == 1.0)
        zooms().erase(&form);
    else
        zooms()[&form] = zoom;
}

QRectF pixelRectF(const Control& c)
{
    return QRectF(toPixels(c, c.left()), toPixels(c, c.top()), toPixels(c, c.width()), toPixels(c, c.height()));
}

QRect pixelRect(const Control& c)
{
    const int x = static_cast<int>(std::lround(toPixels(c, c.left())));
    const int y = static_cast<int>(std::lround(toPixels(c, c.top())));
    const int right = static_cast<int>(std::lround(toPixels(c, static_cast<double>(c.left()) + c.width())));
    const int bottom = static_cast<int>(std::lround(toPixels(c, static_cast<double>(c.top()) + c.height())));
    return QRect(x, y, std::max(0, right - x), std::max(0, bottom - y));
}

namespace {

// The classic system colour indices and the palette roles that play their part.
QColor systemColour(int n)
{
    const QPalette p = QGuiApplication::palette();
    switch (n) {
    case 0:
        return p.color(QPalette::Button); // scroll bar track
    case 1:
        return p.color(QPalette::Dark); // desktop
    case 2:
        return p.color(QPalette::Highlight); // active title bar
    case 3:
        return p.color(QPalette::Mid); // inactive title bar
    case 4:
        return p.color(QPalette::Window); // menu
    case 5:
        return p.color(QPalette::Base); // window background
    case 6:
        return p.color(QPalette::Shadow); // window frame
    case 7:
        return p.color(QPalette::WindowText); // menu text
    case 8:
        return p.color(QPalette::Text); // window text
    case 9:
        return p.color(QPalette::HighlightedText); // title bar text
    case 10:
        return p.color(QPalette::Window); // active border
    case 11:
        return p.color(QPalette::Window); // inactive border
    case 12:
        return p.color(QPalette::Dark); // application workspace
    case 13:
        return p.color(QPalette::Highlight);
    case 14:
        return p.color(QPalette::HighlightedText);
    case 15:
        return p.color(QPalette::Button); // button face
    case 16:
        return p.color(QPalette::Dark); // button shadow
    case 17:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return p.color(QPalette::ButtonText);
    case 19:
        return p.color(QPalette::Disabled, QPalette::WindowText); // inactive title text
    case 20:
        return p.color(QPalette::Light); // 3-D highlight
    case 21:
        return p.color(QPalette::Shadow); // 3-D dark shadow
    case 22:
        return p.color(QPalette::Midlight); // 3-D light
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    if (v & 0x80000000u) return systemColour(static_cast<int>(v & 0xFFFFu));
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

const QString& gothicFace()
{
    static const QString face = [] {
        // Proportional Japanese Gothic faces, best first; the set-up scripts install the first.
        const QStringList wanted = {QStringLiteral("IPAPGothic"),       QStringLiteral("IPA Pゴシック"),
                                    QStringLiteral("VL PGothic"),       QStringLiteral("TakaoPGothic"),
                                    QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : wanted)
            if (installed.contains(f)) return f;
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return face;
}

void installFonts()
{
    QFont::insertSubstitution(kGothic, gothicFace());
    QFont base(gothicFace());
    base.setPointSizeF(9);
    QApplication::setFont(base);
}

const QString& boxFace()
{
    static const QString face = [] {
        // The fixed-pitch faces of the same designs, best first.
        const QStringList wanted = {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
                                    QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& f : wanted)
            if (installed.contains(f)) return f;
        return gothicFace();
    }();
    return face;
}

QFont boxFontFor(const Control& c)
{
    // The boxes were sized for half-width digits of half an em: the answer
    // box holds three a line, like a row of the board. The proportional
    // face's digits are wider, so boxes take the fixed-pitch face of the same
    // design, whose half-width characters are exactly half an em.
    QFont font = fontFor(c);
    const QString& name = c.fontName();
    if (name.isEmpty() || name == kGothic) font.setFamily(boxFace());
    return font;
}

QFont fontFor(const Control& c)
{
    // An empty name is the window default, which is the same face.
    const QString& name = c.fontName();
    QFont font(name.isEmpty() || name == kGothic ? gothicFace() : name);
    // Sizes are points of a 96-dot inch, so that text keeps its proportion to
    // the boxes around it, which are sized in twips.
    double dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInchY();
    font.setPointSizeF(std::max(1.0, c.fontSize() * 96.0 / dpi * zoomOf(c)));
    font.setBold(c.fontBold());
    return font;
}

} // namespace hn::ui
