/*
 * Converts between calendar fields and seconds since 1970, and reads and writes the ISO text form.
 * Both directions go through a day count, which keeps month lengths and leap years in one pair of
 * helpers. ManualClock stores seconds and converts on each reading, while SystemClock fills the
 * fields from the machine's local time.
 */
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <stdexcept>

namespace sk {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days since 1970-01-01 in the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // Shifts negative years so that the division rounds down, keeping yoe within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // With March as month 0, the formula gives the days before each month: March 0, April 31, May
    // 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01, so that
    // date yields 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The era's last day, 146096, becomes 145999
    // and so stays in year 399 instead of spilling into year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    // Month index 10 is January, which returns to the next calendar year in the line below.
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds towards minus infinity: -1 / 86400 gives -1, where plain division gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    // On failure neither pos nor out is changed.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    // Moves on only when the character matches, so it also serves to test for optional parts.
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index; a month out of range has 0 days.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int64_t DateTime::ToUnixSeconds() const {
    // The fields are not checked here, so month must already be within 1..12.
    return DaysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 +
           second;
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Rounding down keeps the rest within 0..86399: -1 becomes day -1 with 86399 left, which is
    // 1969-12-31 23:59:59.
    const int64_t days = FloorDiv(seconds, 86400);
    int64_t rest = seconds - days * 86400;
    DateTime dt;
    CivilFromDays(days, dt.year, dt.month, dt.day);
    dt.hour = int(rest / 3600);
    rest %= 3600;
    dt.minute = int(rest / 60);
    dt.second = int(rest % 60);
    return dt;
}

double SecondsBetween(const DateTime& a, const DateTime& b) {
    return double(b.ToUnixSeconds() - a.ToUnixSeconds());
}

DateTime ParseIso8601(std::string_view text) {
    DateTime dt;
    size_t pos = 0;
    // The chain stops at the first mismatch, and pos carries the position from one step to the
    // next.
    bool ok = ReadDigits(text, pos, 4, dt.year) && Expect(text, pos, '-') &&
              ReadDigits(text, pos, 2, dt.month) && Expect(text, pos, '-') &&
              ReadDigits(text, pos, 2, dt.day) && pos < text.size() &&
              (text[pos] == 'T' || text[pos] == ' ') && (++pos, true) &&
              ReadDigits(text, pos, 2, dt.hour) && Expect(text, pos, ':') &&
              ReadDigits(text, pos, 2, dt.minute);
    // Seconds may be left out; a fraction of a second is dropped, as the clock keeps
    // whole seconds; a trailing Z is the headless clock's own zone.
    if (ok && Expect(text, pos, ':')) {
        ok = ReadDigits(text, pos, 2, dt.second);
        if (ok && Expect(text, pos, '.')) {
            size_t digits = pos;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
            // A decimal point needs at least one digit after it.
            ok = pos > digits;
        }
    }
    // The result is ignored because the Z is optional; the next check rejects leftover text.
    if (ok) Expect(text, pos, 'Z');
    ok = ok && pos == text.size() && dt.IsValid();
    if (!ok) {
        throw std::invalid_argument("not a date-time of the form 2027-01-01T10:00:00: \"" +
                                    std::string(text) + "\"");
    }
    return dt;
}

std::string FormatIso8601(const DateTime& dt) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day,
                  dt.hour, dt.minute, dt.second);
    return buf;
}

std::ostream& operator<<(std::ostream& os, const DateTime& dt) {
    return os << FormatIso8601(dt);
}

DateTime SystemClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0. A leap second, 60, is held at 59 so that the
    // result passes IsValid.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

void ManualClock::Set(const DateTime& now) {
    unixSeconds_ = double(now.ToUnixSeconds());
}

void ManualClock::Advance(double seconds) {
    // The fraction is kept here and dropped only when read, so two advances of 0.5 move the clock
    // one second.
    unixSeconds_ += seconds;
}

DateTime ManualClock::Now() const {
    return DateTime::FromUnixSeconds(int64_t(std::floor(unixSeconds_)));
}

}  // namespace sk
