// The filter list of the open dialog: the kind of file wanted comes first.

#include "forms/player.h"
#include "game/game.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

TEST(SourceChooser, TheTextFilterComesFirstOnlyWhileTheWordListBoxIsTicked)
{
    const QString text = QStringLiteral("テキストファイル (*.txt)|*.txt");
    const QString pictures = QStringLiteral("*.jpg/*.jpeg/*.gif/*.bmp|*.jpg;*.jpeg;*.gif;*.bmp");
    const QString all = QStringLiteral("すべてのファイル (*.*)|*.*");
    for (const int ticked : {1, 0}) {
        SCOPED_TRACE(ticked);
        scenario::Runner r;
        Game& g = *r.game;
        g.windows.main.txtPath.setText(QStringLiteral("no folder"));
        g.windows.main.chk1.setValue(ticked); // a failed load either way shows the panel
        g.windows.main.chk2.setValue(1);
        ASSERT_TRUE(g.windows.main.fra7.visible());
        player::click(g.windows.main.cmdPath);
        EXPECT_EQ(r.files.lastFilters,
                  ticked ? QStringList({text, pictures, all}) : QStringList({pictures, text, all}));
    }
}

} // namespace
} // namespace hn
