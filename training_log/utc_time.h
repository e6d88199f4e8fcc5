#pragma once
// Moments as the log writes them: UTC, ISO 8601 with milliseconds
// ("2026-12-13T09:00:01.000Z"). Written and read by hand because the window
// reads every row of a long log at once and a general date parser per row
// would cost more than the whole rest of the reading.

#include <QString>

#include <cstdint>
#include <optional>

namespace hn::training {

QString isoUtc(int64_t utcMs);
// The same 24 characters in ASCII at `out`; returns the end.
char* writeIsoUtc(char* out, int64_t utcMs);
// Reads "YYYY-MM-DDTHH:MM:SS[.fff]Z" (a "+00:00" for the Z is taken too).
std::optional<int64_t> parseIsoUtc(QStringView text);

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);

} // namespace hn::training
