// Real-time scheduling of the GUI thread: a run that spins too long is put
// back to ordinary scheduling by the warning signal, every time, and never
// ends the program.

#include "platform/services/realtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hn::ui {
namespace {

// Busy for a while without a system call that would block.
void spin(std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
    }
}

TEST(RealtimeScheduling, EveryRunThatSpinsTooLongIsWarnedAndPutBackNeverEnded)
{
    const sched_param lowest{1}, ordinary{};
    if (sched_setscheduler(0, SCHED_FIFO, &lowest) != 0)
        GTEST_SKIP() << "this process may not take real-time scheduling";
    sched_setscheduler(0, SCHED_OTHER, &ordinary);
    // In a child of its own, which the kernel would end with SIGKILL.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RealtimeScheduling realtime;
        for (int run = 0; run < 3; ++run) {
            realtime.begin();
            spin(std::chrono::milliseconds(300));
            realtime.end();
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "exited with a failure");
}

} // namespace
} // namespace hn::ui
