// The random source, date-times and clocks, cultures, and the log.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/RandomSource.h"

using namespace sk;

namespace {

// ---- random ------------------------------------------------------------------

TEST(RandomSource, SequencesAreFixedBySeedOnEveryPlatform) {
    // Reference values of splitmix64-seeded xoshiro256**.
    RandomSource zero;
    // Exact values, so a change of the algorithm or its seeding fails here. A source made without
    // a seed behaves like one seeded with 0, as the check after Seed(0) shows.
    EXPECT_EQ(zero.NextU64(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(zero.NextU64(), 0xbf6e1f784956452aull);
    EXPECT_EQ(zero.NextU64(), 0x1a5f849d4933e6e0ull);

    RandomSource r(12345);
    std::vector<int32_t> draws;
    for (int i = 0; i < 10; ++i) draws.push_back(r.Range(0, 100));
    // Pins the step from raw numbers to a range as well; another way of reducing them would still
    // be random but would change these draws.
    EXPECT_EQ(draws, (std::vector<int32_t>{74, 13, 96, 4, 55, 1, 15, 29, 38, 91}));

    // Seed restarts the sequence; another seed gives another one.
    r.Seed(0);
    EXPECT_EQ(r.NextU64(), 0x99ec5f36cb75f2b4ull);
    RandomSource a(7), b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(-2.0f, 2.0f), b.Range(-2.0f, 2.0f));
    EXPECT_NE(RandomSource(7).NextU64(), RandomSource(8).NextU64());
}

TEST(RandomSource, IntegerRangeExcludesItsUpperBound) {
    RandomSource r(1);
    std::set<int32_t> seen;
    for (int i = 0; i < 5000; ++i) {
        // The possible results are -3 to 3, seven values, and the set must collect each of them.
        // The seed is fixed, so the test gives the same result on every run.
        int32_t v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);

    // The distance between these bounds is 4294967295, which does not fit in an int32_t. If it
    // overflowed, the draws could fall outside the range or on one side of zero, so both signs
    // must turn up.
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.Range(lo, hi);
        ASSERT_LT(v, hi);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);

    // With nothing between the bounds, or the upper one below the lower, the first argument comes
    // back. Range(-1, 0) has one possible value, -1.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 4), 5);
    EXPECT_EQ(r.Range(-1, 0), -1);
}

// MapFloatStep turns a whole step from 0 to kFloatSteps into a float between the bounds. Testing
// it directly reaches both ends, which random draws would hardly ever hit.
TEST(RandomSource, FloatRangeIncludesBothBounds) {
    struct Case {
        float min, max;
    };
    // The width of -FLT_MAX to FLT_MAX is too large for a float, and the last case has its bounds
    // the wrong way round.
    for (Case c :
         {Case{0.1f, 0.7f}, Case{-1e30f, 3e38f}, Case{-FLT_MAX, FLT_MAX}, Case{3.0f, 1.0f}}) {
        EXPECT_EQ(RandomSource::MapFloatStep(0, c.min, c.max), c.min);
        // Must be exact: adding a rounded width to the lower bound could miss the upper one by a
        // last digit.
        EXPECT_EQ(RandomSource::MapFloatStep(RandomSource::kFloatSteps, c.min, c.max), c.max);
        for (uint32_t step : {1u, RandomSource::kFloatSteps / 2, RandomSource::kFloatSteps - 1}) {
            float v = RandomSource::MapFloatStep(step, c.min, c.max);
            // std::min and std::max put the reversed case in order; for 3 and 1 the value must lie
            // from 1 to 3.
            EXPECT_GE(v, std::min(c.min, c.max));
            EXPECT_LE(v, std::max(c.min, c.max));
        }
    }
    EXPECT_EQ(RandomSource::MapFloatStep(RandomSource::kFloatSteps / 2, 0.0f, 1.0f), 0.5f);

    RandomSource r(3);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    // Each starts at the opposite end, so the draws have to move them the whole way.
    float lowest = 1, highest = -1;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, -0.99f);
    EXPECT_GT(highest, 0.99f);
}

// ---- date-times and clocks ---------------------------------------------------

TEST(DateTime, UnixSecondsAgreeWithTheCLibrary) {
    EXPECT_EQ((DateTime{1970, 1, 1, 0, 0, 0}.ToUnixSeconds()), 0);
    EXPECT_EQ((DateTime{1969, 12, 31, 23, 59, 59}.ToUnixSeconds()), -1);
    // Times before 1970 must round down: -1 is the last second of 1969, not a negative time of
    // day.
    EXPECT_EQ(DateTime::FromUnixSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
    // The stride is 1000 days less 63 seconds, so each step changes the date and also the time of
    // day. The range runs from the year 1843 to 2223 and covers leap years and both kinds of
    // century year.
    for (int64_t t = -4'000'000'000LL; t < 8'000'000'000LL; t += 86'399'937LL) {
        std::time_t tt = std::time_t(t);
        std::tm utc{};
        gmtime_r(&tt, &utc);
        // The C structure counts years from 1900 and months from 0, while DateTime holds them as
        // written.
        DateTime expected{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                          utc.tm_hour,        utc.tm_min,     utc.tm_sec};
        ASSERT_EQ(DateTime::FromUnixSeconds(t), expected) << t;
        ASSERT_EQ(expected.ToUnixSeconds(), t);
    }
}

TEST(DateTime, SecondsBetweenAndOrdering) {
    DateTime a{2027, 12, 31, 23, 0, 0}, b{2028, 1, 1, 1, 0, 0};
    EXPECT_EQ(SecondsBetween(a, b), 7200.0);
    EXPECT_EQ(SecondsBetween(b, a), -7200.0);
    // 2028 is a leap year, so 29 February lies between and the distance is two days.
    EXPECT_EQ(SecondsBetween(DateTime{2028, 2, 28, 0, 0, 0}, DateTime{2028, 3, 1, 0, 0, 0}),
              2 * 86400.0);
    EXPECT_LT(a, b);
    EXPECT_LT((DateTime{2027, 1, 1, 10, 0, 0}), (DateTime{2027, 1, 1, 10, 0, 1}));
}

TEST(DateTime, ParsesIso8601AndRejectsBadText) {
    EXPECT_EQ(ParseIso8601("2027-01-01T10:00:00"), (DateTime{2027, 1, 1, 10, 0, 0}));
    EXPECT_EQ(ParseIso8601("2028-02-29 23:59:59"), (DateTime{2028, 2, 29, 23, 59, 59}));
    // The seconds may be left out and count as 0. In the next line a fraction is cut off, so 7.250
    // gives 7, and a closing Z is allowed.
    EXPECT_EQ(ParseIso8601("2027-01-01T10:05"), (DateTime{2027, 1, 1, 10, 5, 0}));
    EXPECT_EQ(ParseIso8601("2027-01-01T10:00:07.250Z"), (DateTime{2027, 1, 1, 10, 0, 7}));
    EXPECT_EQ(FormatIso8601(DateTime{2027, 3, 4, 5, 6, 7}), "2027-03-04T05:06:07");
    // Among these are a 29 February outside a leap year, hour 24, a month of one digit, a time
    // without minutes, a point with no digits after it, an offset and a doubled Z.
    for (const char* bad :
         {"2027-02-29T00:00:00", "2027-13-01T00:00:00", "2027-01-01T24:00:00", "2027-1-01T10:00:00",
          "2027-01-01T10", "2027-01-01T10:00:00.", "2027-01-01T10:00:00+02:00",
          "2027-01-01T10:00:00ZZ", "2027-01-01X10:00:00", ""}) {
        EXPECT_THROW(ParseIso8601(bad), std::invalid_argument) << bad;
    }
}

TEST(Clock, ManualClockMovesOnlyWhenTold) {
    ManualClock clock(DateTime{2027, 1, 1, 23, 59, 59});
    EXPECT_EQ(clock.Now(), (DateTime{2027, 1, 1, 23, 59, 59}));
    // Half a second does not show in whole seconds but is kept: the second half completes it and
    // carries the clock over midnight.
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), (DateTime{2027, 1, 1, 23, 59, 59}));
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), (DateTime{2027, 1, 2, 0, 0, 0}));
    // Time can run backwards too; three hours before midnight is the evening of the day before.
    clock.Advance(-3 * 3600.0);
    EXPECT_EQ(clock.Now(), (DateTime{2027, 1, 1, 21, 0, 0}));
    clock.Set(DateTime{2030, 6, 1, 12, 0, 0});
    EXPECT_EQ(clock.Now(), (DateTime{2030, 6, 1, 12, 0, 0}));
    // The real time is not known to the test, so it can just ask for a valid date.
    EXPECT_TRUE(SystemClock().Now().IsValid());
}

// ---- cultures ----------------------------------------------------------------

TEST(Culture, FixedOneDecimalRoundsHalfAwayOnFifteenDigits) {
    const Culture us = Culture::Get("en-US");
    const Culture de = Culture::Get("de-DE");
    struct Case {
        double value;
        const char* us;
        const char* de;
    };
    // Rounding looks at 15 significant digits and not at the exact binary value. 0.95 is stored a
    // little below and would give 0.9, but at 15 digits it is 0.950000000000000 and rounds up to
    // 1.0. Halves go away from zero, so 2.25 gives 2.3 and -1.05 gives -1.1. A negative value that
    // rounds to zero loses its sign, as -0.04 does.
    for (Case c : {
             Case{1.05, "1.1", "1,1"},
             {2.25, "2.3", "2,3"},
             {1.049, "1.0", "1,0"},
             {999.95, "1000.0", "1000,0"},
             {999.949, "999.9", "999,9"},
             {0.5, "0.5", "0,5"},
             {1.5, "1.5", "1,5"},
             {0.95, "1.0", "1,0"},                    // 0.9499999999999999556 as a double
             {1000000.05, "1000000.1", "1000000,1"},  // 1000000.0499999999883585
             {0.05, "0.1", "0,1"},
             {0.04, "0.0", "0,0"},
             {0.0, "0.0", "0,0"},
             {12345.0, "12345.0", "12345,0"},
             {-1.05, "-1.1", "-1,1"},
             {-0.04, "0.0", "0,0"},
             {1e20, "100000000000000000000.0", "100000000000000000000,0"},
             {9.99999999999999e14, "999999999999999.0", "999999999999999,0"},
         }) {
        EXPECT_EQ(us.FormatFixed1(c.value), c.us) << c.value;
        EXPECT_EQ(de.FormatFixed1(c.value), c.de) << c.value;
    }
}

TEST(Culture, FloatTextIsShortestAndReadsBack) {
    const Culture us = Culture::Get("en-US");
    const Culture de = Culture::Get("de-DE");
    struct Case {
        float value;
        const char* us;
        const char* de;
    };
    // The text has just enough digits to give the same float back, so 123456789 appears as
    // 123456790. Plain digits are used up to 1e14 and down to 0.00001; beyond that comes an
    // exponent with a sign and at least two digits.
    for (Case c : {
             Case{3.0f, "3", "3"},
             {2.5f, "2.5", "2,5"},
             {1.25f, "1.25", "1,25"},
             {287.0f, "287", "287"},
             {0.1f, "0.1", "0,1"},
             {-1.5f, "-1.5", "-1,5"},
             {1.0f / 3.0f, "0.33333334", "0,33333334"},
             {123456789.0f, "123456790", "123456790"},
             {1e14f, "100000000000000", "100000000000000"},
             {1e15f, "1E+15", "1E+15"},
             {1.5e15f, "1.5E+15", "1,5E+15"},
             {FLT_MAX, "3.4028235E+38", "3,4028235E+38"},
             {1e-5f, "0.00001", "0,00001"},
             {1.5e-6f, "1.5E-06", "1,5E-06"},
             {0.0f, "0", "0"},
         }) {
        EXPECT_EQ(us.FormatFloat(c.value), c.us) << c.value;
        EXPECT_EQ(de.FormatFloat(c.value), c.de) << c.value;
        EXPECT_EQ(us.ParseFloat(c.us), c.value) << c.us;
        EXPECT_EQ(de.ParseFloat(c.de), c.value) << c.de;
    }
    // Text with a fixed decimal must be readable as well, although FormatFloat did not write it.
    EXPECT_EQ(de.ParseFloat(de.FormatFixed1(1.5)), 1.5f);
    // A number followed by anything else is refused whole; the 1.5 in "1.5x" is not returned.
    for (const char* bad : {"", "-", "abc", "1.5x", "1e", ",5e+"}) {
        EXPECT_EQ(us.ParseFloat(bad), std::nullopt) << bad;
    }
    // Under a comma culture a point is an error. Skipping it as a grouping mark would turn 1.5
    // into 15.
    EXPECT_EQ(de.ParseFloat("1.5"), std::nullopt);
}

TEST(Culture, IntegersArePlain) {
    const Culture de = Culture::Get("de-DE");
    EXPECT_EQ(de.FormatInt(0), "0");
    EXPECT_EQ(de.FormatInt(1000000), "1000000");
    EXPECT_EQ(de.FormatInt(-5), "-5");
    // This value has no positive counterpart in 64 bits, so a formatter that negates first would
    // overflow.
    EXPECT_EQ(de.FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(Culture, DateTimeTextRoundTripsInEachCulture) {
    struct Case {
        const char* culture;
        DateTime dt;
        const char* text;
    };
    // en-US writes no leading zeros in day, month and hour and uses a 12-hour clock, where
    // midnight and noon are both 12 and differ in AM and PM. en-GB and fr-FR put the day first,
    // invariant the month first, so 02/01 and 01/02 are the same day here.
    for (Case c : {
             Case{"en-US", {2027, 1, 1, 14, 49, 52}, "1/1/2027 2:49:52 PM"},
             {"en-US", {2027, 12, 31, 9, 3, 4}, "12/31/2027 9:03:04 AM"},
             {"en-US", {2027, 1, 1, 0, 5, 0}, "1/1/2027 12:05:00 AM"},
             {"en-US", {2027, 1, 1, 12, 0, 0}, "1/1/2027 12:00:00 PM"},
             {"en-GB", {2027, 1, 2, 14, 49, 52}, "02/01/2027 14:49:52"},
             {"de-DE", {2027, 1, 2, 14, 49, 52}, "02.01.2027 14:49:52"},
             {"de-DE", {2028, 2, 29, 0, 0, 0}, "29.02.2028 00:00:00"},
             {"fr-FR", {2027, 1, 2, 4, 9, 2}, "02/01/2027 04:09:02"},
             {"invariant", {2027, 1, 2, 14, 49, 52}, "01/02/2027 14:49:52"},
         }) {
        const Culture culture = Culture::Get(c.culture);
        EXPECT_EQ(culture.FormatDateTime(c.dt), c.text) << c.culture;
        EXPECT_EQ(culture.ParseDateTime(c.text), c.dt) << c.culture << " " << c.text;
    }
}

TEST(Culture, DateTimeParserRejectsOtherForms) {
    const Culture us = Culture::Get("en-US");
    const Culture de = Culture::Get("de-DE");
    // With AM or PM the hour must be 1 to 12, so 0 and 13 fail. So do a missing marker, a space at
    // the end and a year of two digits.
    for (const char* bad :
         {"2/30/2027 1:00:00 PM", "13/1/2027 1:00:00 PM", "1/1/2027 0:00:00 AM",
          "1/1/2027 13:00:00 PM", "1/1/2027 14:49:52", "1/1/2027 2:49:52 PM ", "1/1/27 2:49:52 PM",
          "1/1/2027 2:49:52 XM", "01.01.2027 14:49:52", "2027-01-01T10:00:00", ""}) {
        EXPECT_EQ(us.ParseDateTime(bad), std::nullopt) << bad;
    }
    // Here the leading zeros are required, so 1.1.2027 fails although it names a real day.
    for (const char* bad : {"29.02.2027 00:00:00", "1.1.2027 14:49:52", "01.01.2027 24:00:00",
                            "01.01.2027 14:60:00", "1/1/2027 2:49:52 PM", "01/01/2027 14:49:52"}) {
        EXPECT_EQ(de.ParseDateTime(bad), std::nullopt) << bad;
    }
    // The form written under one culture does not silently read as another date.
    EXPECT_EQ(Culture::Get("en-GB").ParseDateTime("13/01/2027 10:00:00"),
              (DateTime{2027, 1, 13, 10, 0, 0}));
    // The month comes first here, and there is no month 13.
    EXPECT_EQ(Culture::Get("invariant").ParseDateTime("13/01/2027 10:00:00"), std::nullopt);
}

TEST(Culture, NamesAndTheEnvironment) {
    // The case of the request does not matter; the name comes back in its standard spelling.
    EXPECT_EQ(Culture::Get("DE-de").name(), "de-DE");
    EXPECT_EQ(Culture::Get("fr-FR").decimalSeparator(), ",");
    EXPECT_EQ(Culture::Get("en-GB").decimalSeparator(), ".");
    EXPECT_EQ(Culture::Get("invariant").negativeSign(), "-");
    // A try block is used because the message is checked too: it must list the known cultures in
    // this order.
    try {
        Culture::Get("xx-YY");
        FAIL() << "unknown culture accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("en-US, en-GB, de-DE, fr-FR, invariant"),
                  std::string::npos)
            << e.what();
    }

    struct Case {
        const char* locale;
        const char* culture;
    };
    // The encoding after the point and the modifier after @ are dropped. Anything without a
    // matching culture becomes en-US, even "invariant", which is a culture name but not a locale.
    for (Case c : {Case{"de_DE.UTF-8", "de-DE"},
                   {"fr_FR@euro", "fr-FR"},
                   {"en_GB", "en-GB"},
                   {"C", "en-US"},
                   {"POSIX", "en-US"},
                   {"C.UTF-8", "en-US"},
                   {"", "en-US"},
                   {"ja_JP.UTF-8", "en-US"},
                   {"invariant", "en-US"}}) {
        EXPECT_EQ(Culture::FromLocaleName(c.locale).name(), c.culture) << c.locale;
    }

    // Returns a copy, since later calls of setenv may overwrite what getenv points to. An unset
    // variable gives nullopt, which restore turns back into unset.
    auto saved = [](const char* name) {
        const char* v = getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    };
    // Both are saved before the first change. The checks that follow use EXPECT, which carries on
    // after a failure, so the restoring lines at the end are reached.
    const auto oldAll = saved("LC_ALL"), oldLang = saved("LANG");
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().name(), "de-DE");
    // An empty LC_ALL counts as not set, so LANG decides.
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(Culture::FromEnvironment().name(), "fr-FR");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    EXPECT_EQ(Culture::FromEnvironment().name(), "en-US");
    restore("LC_ALL", oldAll);
    restore("LANG", oldLang);
}

// ---- log ---------------------------------------------------------------------

class Named : public Object {
public:
    // A fixed text with its own brackets; the log puts a further pair around it.
    std::string DescribeForLog() const override { return "Kitchen/Stove (Burner)"; }
};

TEST(Log, WithoutSinksLinesGoToTheConsole) {
    Named stove;
    testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Error("boom", &stove);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[info] hello\n[error] boom (Kitchen/Stove (Burner))\n");

    EXPECT_EQ(LogLevelName(LogLevel::Info), "info");
    EXPECT_EQ(LogLevelName(LogLevel::Warning), "warning");
    EXPECT_EQ(LogLevelName(LogLevel::Error), "error");
}

TEST(Log, SinksReceiveEntriesAndSilenceTheConsoleUnlessEchoed) {
    Named stove;
    CapturingLogSink sink;
    // The log holds a pointer to a sink on this function's stack, so it has to be detached before
    // the function returns.
    Log::AddSink(&sink);
    testing::internal::CaptureStderr();
    Log::Warning("low on buns", &stove);
    Log::SetConsoleEcho(true);
    Log::Info("echoed");
    // The switch applies to the whole program and would make later tests print.
    Log::SetConsoleEcho(false);
    std::string console = testing::internal::GetCapturedStderr();
    // Done before the checks, because ASSERT_EQ returns at once on failure and would leave the log
    // with a dangling pointer.
    Log::RemoveSink(&sink);

    EXPECT_EQ(console, "[info] echoed\n");
    ASSERT_EQ(sink.entries.size(), 2u);
    EXPECT_EQ(sink.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(sink.entries[0].text, "low on buns");
    EXPECT_EQ(sink.entries[0].context, "Kitchen/Stove (Burner)");
    EXPECT_EQ(sink.entries[1].context, "");
    EXPECT_TRUE(sink.Contains(LogLevel::Warning, "buns"));
    EXPECT_FALSE(sink.Contains(LogLevel::Error, "buns"));
}

// Detaches (and destroys) another sink from inside its own Write.
class DetachingSink : public LogSink {
public:
    // Public so that the test can add it to the log, but owned here, so that Write can destroy it.
    std::unique_ptr<CapturingLogSink> victim = std::make_unique<CapturingLogSink>();
    int writes = 0;
    void Write(const LogEntry&) override {
        ++writes;
        if (victim) {
            // Detached first and destroyed second, so the log is not left holding a pointer to a
            // dead object.
            Log::RemoveSink(victim.get());
            victim.reset();
        }
        Log::RemoveSink(this);
    }
};

TEST(Log, ASinkMayDetachSinksWhileALineIsWritten) {
    DetachingSink detacher;
    CapturingLogSink after;
    // The order matters. The detacher comes first, so the victim is gone when its own turn would
    // come in the same line; a log that went through a plain copy of the list would call a
    // destroyed sink.
    Log::AddSink(&detacher);
    Log::AddSink(detacher.victim.get());
    Log::AddSink(&after);
    Log::Info("first");   // detacher removes the victim and itself; after still gets it
    Log::Info("second");  // only after is left
    Log::RemoveSink(&after);

    EXPECT_EQ(detacher.writes, 1);
    // Both lines arrive, so removing two sinks in the middle of the first must not make the log
    // skip the one after them.
    ASSERT_EQ(after.entries.size(), 2u);
    EXPECT_EQ(after.entries[1].text, "second");
}

}  // namespace
