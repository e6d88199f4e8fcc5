#pragma once
// What the benchmarks share: the line format of the table that bench.sh
// prints, order statistics and the resident memory of a process.
//
// A benchmark prints each figure as one line that starts with "row" and has
// five more tab-separated fields: figure, value, target, baseline, ratio.
// bench.sh gathers those lines into its table; every other line is a log.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline void row(const std::string& figure, const std::string& value, const std::string& target,
                const std::string& baseline, const std::string& ratio)
{
    std::printf("row\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), value.c_str(), target.c_str(), baseline.c_str(),
                ratio.c_str());
    std::fflush(stdout);
}

inline std::string format(const char* pattern, ...)
{
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// The nearest-rank percentile (p from 0 to 100); the median is p = 50.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

inline double median(std::vector<double> values)
{
    return percentile(std::move(values), 50);
}

inline double maximum(const std::vector<double>& values)
{
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
}

// A figure in KiB from the status file of a process ("self" for this one),
// such as "VmRSS:" (the resident set) or "VmHWM:" (its peak); 0 if unknown.
// The monotonic clock in nanoseconds, the clock a probe in another process
// reads too, so that two processes' moments can be compared.
inline long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

inline long statusKiB(const std::string& key, const std::string& pid = "self")
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string field;
    while (status >> field) {
        if (field == key) {
            long kib = 0;
            status >> kib;
            return kib;
        }
        std::getline(status, field);
    }
    return 0;
}

// The resident set of a process in KiB ("self" for this one), 0 if unknown.
inline long residentKiB(const std::string& pid = "self")
{
    return statusKiB("VmRSS:", pid);
}

inline std::string ratio(double value, double baseline)
{
    if (!(baseline > 0) || std::isnan(value)) return "-";
    return format("%.2f", value / baseline);
}

} // namespace bench
