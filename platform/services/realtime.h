#pragma once
// Real-time scheduling of the GUI thread while a presentation runs, so that a
// busy machine does not keep the thread from its tick. It is taken directly
// where the user may (a real-time priority limit, as audio users are often
// given), else asked of the desktop's RealtimeKit over the system D-Bus. Where
// neither says yes, the thread simply keeps its ordinary scheduling.

#include <QObject>

namespace hn::ui {

class RealtimeScheduling : public QObject {
public:
    // Asks for real-time scheduling of the calling thread, without waiting for
    // the answer.
    void begin();
    // Back to ordinary scheduling, also when the answer to begin() is still
    // on its way.
    void end();

private:
    void drop();
    long thread_ = 0;
    bool wanted_ = false;
    bool unavailable_ = false;
    bool takeDirectly_ = true;
};

} // namespace hn::ui
