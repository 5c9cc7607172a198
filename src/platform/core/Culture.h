// The conventions for numbers and date-times that the player's language and
// region ask for: decimal separator, the "0.0" pattern, the default text of a
// float, and the general short-date and long-time form, written and read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"

namespace sk {

class Culture {
public:
    // "en-US", "en-GB", "de-DE", "fr-FR" or "invariant" (letter case ignored, "_" for
    // "-" too).
    // Throws std::invalid_argument, listing the known names, for any other.
    static Culture Get(std::string_view name);
    // From LC_ALL, else LANG; see FromLocaleName.
    static Culture FromEnvironment();
    // A POSIX locale name such as "de_DE.UTF-8"; "C", "POSIX", empty and unknown
    // names give en-US.
    static Culture FromLocaleName(std::string_view locale);
    static const std::vector<std::string>& KnownNames();

    const std::string& name() const { return name_; }
    const std::string& decimalSeparator() const { return decimalSeparator_; }
    const std::string& negativeSign() const { return negativeSign_; }

    // Plain decimal, no group separators.
    std::string FormatInt(int64_t value) const;
    // The pattern "0.0": one decimal digit, rounded half away from zero on the
    // value's first 15 significant digits (1.05 gives 1.1, 999.95 gives 1000.0).
    std::string FormatFixed1(double value) const;
    // The shortest text that reads back as the same float: "3", "2.5", "0.1";
    // "1.5E+15" style from an exponent of 15 up or below -5.
    std::string FormatFloat(float value) const;
    // Reads what FormatFloat and FormatFixed1 write (an exponent is allowed).
    std::optional<float> ParseFloat(std::string_view text) const;

    // Short date, a blank, long time: en-US "1/1/2027 2:49:52 PM", de-DE
    // "01.01.2027 14:49:52".
    std::string FormatDateTime(const DateTime& dt) const;
    // Reads exactly the form FormatDateTime writes; nullopt for anything else,
    // including dates that do not exist.
    std::optional<DateTime> ParseDateTime(std::string_view text) const;

private:
    enum class DateOrder { MonthDayYear, DayMonthYear };

    Culture(std::string name, std::string decimalSeparator, DateOrder order, char dateSeparator,
            bool padDayMonth, bool twelveHour);

    std::string name_;
    std::string decimalSeparator_;
    std::string negativeSign_ = "-";
    DateOrder order_;
    char dateSeparator_;
    bool padDayMonth_;  // dd/MM rather than d/M
    bool twelveHour_;   // h:mm:ss AM|PM rather than HH:mm:ss
};

}  // namespace sk
