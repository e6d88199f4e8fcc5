// The open-file dialog over Qt's: the filters in the order given, the first
// one selected, the chosen file's full path back, nothing on a cancel.

#include "modal_dialog.h"
#include "platform/dialogs/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace hn::ui {
namespace {

// Types a path into the dialog's file name box and confirms it, as a player
// does; selectFile() waits for the dialog's folder model to load.
void choose(QFileDialog& d, const QString& path)
{
    auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    QMetaObject::invokeMethod(&d, "accept");
}

TEST(OpenFileDialog, OffersTheFiltersInOrderAndYieldsTheChosenPath)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("a.jpg"));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const QStringList filters = {QStringLiteral("*.jpg/*.jpeg/*.gif/*.bmp|*.jpg;*.jpeg;*.gif;*.bmp"),
                                 QStringLiteral("テキストファイル (*.txt)|*.txt"),
                                 QStringLiteral("すべてのファイル (*.*)|*.*")};
    QtOpenFileDialog dialog;
    QStringList offered;
    QString selected;
    whileDialogOpen<QFileDialog>([&](QFileDialog& d) {
        offered = d.nameFilters();
        selected = d.selectedNameFilter();
        choose(d, chosen);
    });
    EXPECT_EQ(dialog.open(filters, 0), chosen);
    EXPECT_EQ(offered, QStringList({QStringLiteral("*.jpg/*.jpeg/*.gif/*.bmp (*.jpg *.jpeg *.gif *.bmp)"),
                                    QStringLiteral("テキストファイル (*.txt) (*.txt)"),
                                    QStringLiteral("すべてのファイル (*.*) (*)")}));
    // The player sees the descriptions alone, and the first is selected.
    EXPECT_EQ(selected, QStringLiteral("*.jpg/*.jpeg/*.gif/*.bmp"));

    whileDialogOpen<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_EQ(dialog.open(filters, 0), std::nullopt);
}

} // namespace
} // namespace hn::ui
