#pragma once
// Tests of modal dialogs: what the player does while the dialog is open.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace hn::ui {

// Runs `inside` on the open dialog of type `Dialog`, `afterMs` into the
// dialog's own modal loop, then makes sure it closes: a dialog left open
// would hold the test forever.
template <class Dialog> void whileDialogOpen(std::function<void(Dialog&)> inside, int afterMs = 50)
{
    QTimer::singleShot(afterMs, [inside] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        inside(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->reject();
        }
    });
}

} // namespace hn::ui
