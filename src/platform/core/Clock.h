// Local wall-clock date-times and the clock that tells the current one. The
// system clock reads the machine's local time; tests and the scenario runner set
// a manual one.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sk {

// A local date and time to the second. No time zone is attached: arithmetic
// treats the fields as if every day had 86,400 seconds.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    auto operator<=>(const DateTime&) const = default;

    // Whether every field is in range (month 1-12, a day that exists, ...).
    bool IsValid() const;
    // Seconds since 1970-01-01 00:00:00 of the same wall clock.
    int64_t ToUnixSeconds() const;
    static DateTime FromUnixSeconds(int64_t seconds);
};

// b - a, in seconds.
double SecondsBetween(const DateTime& a, const DateTime& b);

int DaysInMonth(int year, int month);

// "2027-01-01T10:00:00" or "2027-01-01 10:00:00", seconds optional, with an optional
// fraction of a second (dropped) and an optional "Z"; throws std::invalid_argument on
// anything else, including dates that do not exist.
DateTime ParseIso8601(std::string_view text);
// "2027-01-01T10:00:00".
std::string FormatIso8601(const DateTime& dt);
std::ostream& operator<<(std::ostream& os, const DateTime& dt);

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(const DateTime& start = {2000, 1, 1, 0, 0, 0}) { Set(start); }
    void Set(const DateTime& now);
    // Moves the clock on; fractions of a second add up across calls.
    void Advance(double seconds);
    DateTime Now() const override;

private:
    double unixSeconds_ = 0;
};

}  // namespace sk
