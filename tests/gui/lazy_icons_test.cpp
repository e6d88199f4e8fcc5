// The style that makes the menu bar's overflow icons when they are drawn
// must draw the very pictures the toolkit's own style draws.

#include "platform/menus/lazy_icons.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>

namespace hn::ui {
namespace {

QImage drawn(const QIcon& icon, int side, qreal ratio)
{
    return icon.pixmap(QSize(side, side), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(LazyIcons, DrawTheStylesOwnPicturesAtEverySizeAndRatio)
{
    std::unique_ptr<QStyle> lazy(styleWithLazyIcons());
    std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
    ASSERT_TRUE(plain);
    for (QStyle::StandardPixmap which : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                         QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
        const QIcon made = lazy->standardIcon(which);
        const QIcon real = plain->standardIcon(which);
        EXPECT_FALSE(made.isNull()) << which;
        EXPECT_EQ(made.availableSizes(), real.availableSizes()) << which;
        for (int side : {8, 16, 32})
            for (qreal ratio : {1.0, 2.0}) {
                const QImage expected = drawn(real, side, ratio);
                ASSERT_FALSE(expected.isNull()) << which;
                EXPECT_EQ(drawn(made, side, ratio), expected) << which << " " << side << " @" << ratio;
            }
        // A copy made before the first drawing draws the same picture.
        const QIcon copy = lazy->standardIcon(which);
        QIcon copied = copy;
        EXPECT_EQ(drawn(copied, 16, 1.0), drawn(real, 16, 1.0)) << which;
    }
}

} // namespace
} // namespace hn::ui
