#pragma once
// The system clipboard, over Qt's.

#include "game/services.h"

namespace hn::ui {

class QtClipboard : public Clipboard {
public:
    void clear() override;
    // Puts the text on the clipboard exactly as given, CR LF line ends
    // included. False when there is no clipboard or the text did not arrive.
    bool setText(const QString& text) override;
    QString text() const override;
};

}  // namespace hn::ui
