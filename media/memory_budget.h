#pragma once
// A budget of bytes shared by the threads that decode pictures, so that the
// memory the decoding takes is bounded by the budget, whatever the number of
// cores: large pictures wait for each other, small ones decode side by side.

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace hn {

class MemoryBudget {
public:
    explicit MemoryBudget(qint64 bytes) : total_(bytes) {}

    // Waits until `bytes` fit into what is left. A single claim larger than
    // the whole budget waits until nothing else is claimed and then runs on
    // its own, rather than never.
    void claim(qint64 bytes)
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return inUse_ == 0 || inUse_ + bytes <= total_; });
        inUse_ += bytes;
        peak_ = std::max(peak_, inUse_);
    }
    void release(qint64 bytes)
    {
        {
            std::lock_guard lock(mutex_);
            inUse_ -= bytes;
        }
        freed_.notify_all();
    }
    // The most claimed at once so far.
    qint64 peak() const
    {
        std::lock_guard lock(mutex_);
        return peak_;
    }

private:
    const qint64 total_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    qint64 inUse_ = 0, peak_ = 0;
};

// Holds a claim for as long as it lives.
class BudgetClaim {
public:
    BudgetClaim(MemoryBudget& budget, qint64 bytes) : budget_(budget), bytes_(bytes) { budget_.claim(bytes_); }
    ~BudgetClaim() { budget_.release(bytes_); }
    BudgetClaim(const BudgetClaim&) = delete;
    BudgetClaim& operator=(const BudgetClaim&) = delete;

private:
    MemoryBudget& budget_;
    qint64 bytes_;
};

} // namespace hn
