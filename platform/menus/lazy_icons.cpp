#include "platform/menus/lazy_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include <optional>

namespace hn::ui {

namespace {

// Asks the style for the real icon the first time the icon is used, and
// answers everything from it from then on.
class LazyIconEngine : public QIconEngine {
public:
    LazyIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().pixmap(size, mode, state);
    }
    // The toolkit asks in device pixels; the real icon is asked as a caller
    // asks, in logical ones, and scales them back itself.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return real().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return real().availableSizes(mode, state);
    }
    // The overflow pictures are never empty; asking must not load them.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("hn-lazy-standard-icon"); }
    QIconEngine* clone() const override
    {
        auto* copy = new LazyIconEngine(style_, which_, widget_);
        copy->real_ = real_;
        return copy;
    }

private:
    const QIcon& real()
    {
        // The widget may be gone by the time the icon is drawn; the style
        // then answers for no widget in particular, as it does for most.
        if (!real_) real_ = style_ ? style_->standardIcon(which_, nullptr, widget_.data()) : QIcon();
        return *real_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    std::optional<QIcon> real_;
};

class LazyIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only the menu bar's overflow buttons are asked for before the first
        // frame, and the style always has a picture for them; an option
        // describes one moment's state and cannot be kept for later.
        const bool overflow =
            which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton;
        if (!overflow || option) return QProxyStyle::standardIcon(which, option, widget);
        return QIcon(new LazyIconEngine(baseStyle(), which, widget));
    }
};

} // namespace

QStyle* styleWithLazyIcons()
{
    return new LazyIconStyle;
}

} // namespace hn::ui
