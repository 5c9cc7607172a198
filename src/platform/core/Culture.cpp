/*
 * Turns integers, floats and date-times into text and back under a small fixed table of regional
 * conventions. Culture::Get builds the objects from table rows, and the look-ups by locale name
 * and by environment both end in it. The formatters take neutral digits from the standard library
 * and put in the culture's signs and separators themselves, so the output follows the table and
 * not the process's locale. The parsers move a single position forward through the text and accept
 * it only when nothing is left over.
 */
#include "platform/core/Culture.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace sk {

namespace {

// Folds only A to Z and passes other bytes through, so the result does not change with the C
// locale as std::tolower's may.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads `minCount` to `maxCount` digits at `pos`.
bool ReadNumber(std::string_view text, size_t& pos, size_t minCount, size_t maxCount, int& out) {
    // On failure neither pos nor out changes. Reading stops at maxCount even if more digits
    // follow: "123" with a maximum of 2 gives 12 and leaves the "3" for the caller's next check to
    // refuse. The callers here ask for four digits at most, so value cannot overflow.
    size_t count = 0;
    int value = 0;
    while (count < maxCount && pos + count < text.size() && IsDigit(text[pos + count])) {
        value = value * 10 + (text[pos + count] - '0');
        ++count;
    }
    if (count < minCount) return false;
    pos += count;
    out = value;
    return true;
}

// Leaves pos alone on a mismatch, which lets ParseDateTime chain its reads with && and stop at the
// first one that fails.
bool ReadChar(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

std::string NonFinite(double value) {
    // NaN has to be tested first: it compares false with 0 and would come out as "Infinity".
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

Culture::Culture(std::string name, std::string decimalSeparator, DateOrder order,
                 char dateSeparator, bool padDayMonth, bool twelveHour)
    : name_(std::move(name)),
      decimalSeparator_(std::move(decimalSeparator)),
      order_(order),
      dateSeparator_(dateSeparator),
      padDayMonth_(padDayMonth),
      twelveHour_(twelveHour) {}

namespace {

// The order is a plain bool because DateOrder is private to Culture and cannot be named here; Get
// translates it.
struct CultureRow {
    const char* name;
    const char* decimalSeparator;
    bool monthFirst;
    char dateSeparator;
    bool padDayMonth;
    bool twelveHour;
};

// Names are spelled with "-", since Get turns "_" into "-" before comparing. A new row shows up in
// KnownNames and Get without further changes.
constexpr CultureRow kCultures[] = {
    {"en-US", ".", true, '/', false, true},      // 1/1/2027 2:49:52 PM
    {"en-GB", ".", false, '/', true, false},     // 01/01/2027 14:49:52
    {"de-DE", ",", false, '.', true, false},     // 01.01.2027 14:49:52
    {"fr-FR", ",", false, '/', true, false},     // 01/01/2027 14:49:52
    {"invariant", ".", true, '/', true, false},  // 01/01/2027 14:49:52
};

}  // namespace

const std::vector<std::string>& Culture::KnownNames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order is that of the table.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& row : kCultures) out.emplace_back(row.name);
        return out;
    }();
    return names;
}

Culture Culture::Get(std::string_view name) {
    // "DE_de" becomes "DE-de" and then matches "de-DE" without regard to case. The Culture carries
    // the row's spelling, not the caller's.
    std::string tag(name);
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    for (const auto& row : kCultures) {
        if (EqualsIgnoreCase(tag, row.name)) {
            return Culture(row.name, row.decimalSeparator,
                           row.monthFirst ? DateOrder::MonthDayYear : DateOrder::DayMonthYear,
                           row.dateSeparator, row.padDayMonth, row.twelveHour);
        }
    }
    std::string known;
    for (const auto& n : KnownNames()) known += (known.empty() ? "" : ", ") + n;
    // Quotes the name as the caller passed it, not the rewritten tag.
    throw std::invalid_argument("unknown culture \"" + std::string(name) +
                                "\"; known cultures: " + known);
}

Culture Culture::FromLocaleName(std::string_view locale) {
    // "de_DE.UTF-8@euro" -> "de-DE"
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    std::string tag(base);
    for (char& c : tag) {
        if (c == '_') c = '-';
    }
    for (const auto& n : KnownNames()) {
        // "invariant" can be had only through Get; as a locale name it falls through to en-US.
        // Language and region must both match, so "de_AT" gives en-US as well.
        if (n != "invariant" && EqualsIgnoreCase(tag, n)) return Get(n);
    }
    return Get("en-US");
}

Culture Culture::FromEnvironment() {
    for (const char* var : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset. The first one with text decides, even if its locale
        // is unknown: LC_ALL=C with LANG=de_DE gives en-US.
        if (value && *value) return FromLocaleName(value);
    }
    return Get("en-US");
}

std::string Culture::FormatInt(int64_t value) const {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    // Drops the "-" that to_chars wrote instead of negating the value, because the lowest int64_t
    // has no positive counterpart. That value is also the longest text, 20 characters, so the
    // buffer is large enough.
    if (value < 0) return negativeSign_ + std::string(buf + 1, end);
    return std::string(buf, end);
}

std::string Culture::FormatFixed1(double value) const {
    if (!std::isfinite(value)) return NonFinite(value);

    // Fifteen significant digits first, as decimal text: d.dddddddddddddde±x.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    // buf[1] is skipped because snprintf takes the decimal mark from the C locale.
    digits += buf[0];
    digits.append(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);

    // The value is 0.<digits> * 10^(exponent + 1). Keep the digits down to the
    // tenths: `tenths` is the value in tenths, as decimal text.
    const int keep = exponent + 2;
    std::string tenths;
    // For 999.95 the exponent is 2 and keep is 4: tenths is "9999", the next digit is 5, and the
    // carry makes "10000", which ends as "1000.0". A negative keep means a value below 0.01, which
    // leaves tenths empty.
    if (keep >= 0) {
        if (keep >= int(digits.size())) {
            tenths = digits + std::string(size_t(keep) - digits.size(), '0');
        } else {
            tenths = digits.substr(0, size_t(keep));
            if (digits[size_t(keep)] >= '5') {
                // Half away from zero: add one tenth, carrying leftwards.
                int i = int(tenths.size()) - 1;
                // If all digits were 9, or tenths is empty because keep is 0, i ends at -1 and a
                // new leading 1 is inserted. That is how 0.05 becomes 0.1.
                for (; i >= 0 && tenths[size_t(i)] == '9'; --i) tenths[size_t(i)] = '0';
                if (i >= 0)
                    ++tenths[size_t(i)];
                else
                    tenths.insert(tenths.begin(), '1');
            }
        }
    }
    // At least two digits are needed, one for each side of the separator: "" becomes "00" and "1"
    // becomes "01".
    if (tenths.size() < 2) tenths.insert(0, 2 - tenths.size(), '0');
    std::string intPart = tenths.substr(0, tenths.size() - 1);
    const char fraction = tenths.back();
    size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);

    // The sign is decided after rounding, so -0.04 gives "0.0" and not "-0.0".
    const bool negative = value < 0 && !(intPart == "0" && fraction == '0');
    return (negative ? negativeSign_ : "") + intPart + decimalSeparator_ + fraction;
}

std::string Culture::FormatFloat(float value) const {
    if (!std::isfinite(value)) return NonFinite(value);
    // Negative zero also compares equal to 0 and is written without a sign.
    if (value == 0.0f) return "0";

    // The shortest round-trip digits, in scientific form: d[.ddd]e±xx.
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    (void)ec;
    std::string_view sci(buf, size_t(end - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view expText = sci.substr(e + 1);
    // from_chars does not accept a leading "+".
    if (expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    std::string out = value < 0 ? negativeSign_ : "";
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) out += decimalSeparator_ + digits.substr(1);
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        std::string expDigits = std::to_string(std::abs(exponent));
        // The exponent has at least two digits, so 0.000001 gives "1E-06".
        if (expDigits.size() < 2) expDigits.insert(0, 1, '0');
        out += expDigits;
    } else if (exponent >= 0) {
        // 1500 has digits "15" and exponent 3, so two zeros fill it up to four places. 2.5 has
        // digits "25" and exponent 0, so the separator goes in after one digit.
        const size_t intDigits = size_t(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits + std::string(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits) + decimalSeparator_ + digits.substr(intDigits);
        }
    } else {
        // 0.025 has digits "25" and exponent -2, which puts one zero after the separator.
        out += "0" + decimalSeparator_ + std::string(size_t(-exponent - 1), '0') + digits;
    }
    return out;
}

std::optional<float> Culture::ParseFloat(std::string_view text) const {
    // Rewritten into the form from_chars reads: [-]digits[.digits][e[±]digits].
    std::string plain;
    size_t pos = 0;
    if (text.substr(0, negativeSign_.size()) == negativeSign_) {
        plain += '-';
        pos = negativeSign_.size();
    } else if (!text.empty() && text[0] == '+') {
        pos = 1;
    }
    auto copyDigits = [&] {
        size_t count = 0;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos, ++count) plain += text[pos];
        return count;
    };
    size_t mantissaDigits = copyDigits();
    // Only this culture's separator is taken. With de-DE "1,5" is read as 1.5, while "1.5" stops
    // at the point and is refused by the check for leftover text.
    if (text.substr(pos, decimalSeparator_.size()) == decimalSeparator_) {
        plain += '.';
        pos += decimalSeparator_.size();
        mantissaDigits += copyDigits();
    }
    // Digits on either side of the separator are enough: ".5" and "5." pass, "." and "-" do not.
    if (mantissaDigits == 0) return std::nullopt;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        plain += 'e';
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) plain += text[pos++];
        if (copyDigits() == 0) return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    float value = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value outside float's range, such as "1E+99", sets ec and is refused too.
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::string Culture::FormatDateTime(const DateTime& dt) const {
    const char* dm = padDayMonth_ ? "%02d" : "%d";
    const bool monthFirst = order_ == DateOrder::MonthDayYear;
    char date[48];
    // The separator becomes part of a printf pattern, so a table row must not use "%" for it.
    std::string pattern = std::string(dm) + dateSeparator_ + dm + dateSeparator_ + "%04d";
    std::snprintf(date, sizeof date, pattern.c_str(), monthFirst ? dt.month : dt.day,
                  monthFirst ? dt.day : dt.month, dt.year);
    char time[32];
    if (twelveHour_) {
        // Hour 0 is written as 12 AM, 12 as 12 PM and 14 as 2 PM.
        const int h12 = dt.hour % 12 == 0 ? 12 : dt.hour % 12;
        std::snprintf(time, sizeof time, "%d:%02d:%02d %s", h12, dt.minute, dt.second,
                      dt.hour < 12 ? "AM" : "PM");
    } else {
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", dt.hour, dt.minute, dt.second);
    }
    return std::string(date) + ' ' + time;
}

std::optional<DateTime> Culture::ParseDateTime(std::string_view text) const {
    // Padded cultures insist on two digits. The others take one or two, so en-US also reads
    // "01/01/2027".
    const size_t dmMin = padDayMonth_ ? 2 : 1;
    const bool monthFirst = order_ == DateOrder::MonthDayYear;
    DateTime dt;
    int first = 0, second = 0;
    size_t pos = 0;
    bool ok = ReadNumber(text, pos, dmMin, 2, first) && ReadChar(text, pos, dateSeparator_) &&
              ReadNumber(text, pos, dmMin, 2, second) && ReadChar(text, pos, dateSeparator_) &&
              ReadNumber(text, pos, 4, 4, dt.year) && ReadChar(text, pos, ' ') &&
              ReadNumber(text, pos, twelveHour_ ? 1 : 2, 2, dt.hour) && ReadChar(text, pos, ':') &&
              ReadNumber(text, pos, 2, 2, dt.minute) && ReadChar(text, pos, ':') &&
              ReadNumber(text, pos, 2, 2, dt.second);
    if (!ok) return std::nullopt;
    dt.month = monthFirst ? first : second;
    dt.day = monthFirst ? second : first;

    if (twelveHour_) {
        if (!ReadChar(text, pos, ' ') || text.size() - pos != 2) return std::nullopt;
        std::string_view marker = text.substr(pos, 2);
        pos += 2;
        const bool pm = EqualsIgnoreCase(marker, "PM");
        if (!pm && !EqualsIgnoreCase(marker, "AM")) return std::nullopt;
        // Must be checked before the conversion below, which would let hour 13 with PM through as
        // 13. The conversion maps 12 AM to 0, 12 PM to 12 and 2 PM to 14.
        if (dt.hour < 1 || dt.hour > 12) return std::nullopt;
        dt.hour = dt.hour % 12 + (pm ? 12 : 0);
    }
    // Four digits can still spell year 0000, hence the lower limit on the year.
    if (pos != text.size() || dt.year < 1 || !dt.IsValid()) return std::nullopt;
    return dt;
}

}  // namespace sk
