/*
 * Both public formatters share Format, which picks the first step whose upper bound holds the
 * number; the step count decides whether Q is available.
 */
#include "state/MoneyFormat.h"

#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

namespace sk {

namespace {

struct Step {
    int64_t upTo;  // inclusive
    double divisor;
    const char* suffix;
};

// Must stay in ascending order, because the first step that fits is taken.
constexpr Step kSteps[] = {
    {999'999, 1e3, "k"},
    {999'999'999, 1e6, "M"},
    {999'999'999'999, 1e9, "B"},
    {999'999'999'999'999, 1e12, "T"},
    {999'999'999'999'999'999, 1e15, "Q"},
};

std::string Format(int64_t number, int stepCount, bool logMillions) {
    const Culture& culture = Engine::Current().culture();
    // Negative numbers also leave here, written in full without a suffix.
    if (number <= 999) return culture.FormatInt(number);
    for (int i = 0; i < stepCount; ++i) {
        const Step& s = kSteps[i];
        if (number > s.upTo) continue;
        if (logMillions && s.suffix[0] == 'M')
            Log::Info("Number is between 1,000,000 and 999,999,999, converting to M.");
        // 1,500 becomes 1.5 and k. The step is chosen before the quotient is formatted, so 999,999
        // still gets k.
        return culture.FormatFixed1(double(number) / s.divisor) + s.suffix;
    }
    return "Too large";
}

}  // namespace

std::string FormatCoinCounter(int64_t number) {
    return Format(number, 5, true);
}

std::string FormatStandPrice(int64_t number) {
    return Format(number, 4, false);
}

}  // namespace sk
