/*
 * Turns calls on the static Analytics functions into event records and keeps them with the current
 * engine. Each event function fills in the fields its category uses and hands the event to Record,
 * which writes a journal line, appends a JSON line when a data directory is set, and finally
 * stores the event in memory. The two text forms are built separately but take their status,
 * action and type words from the same name functions.
 */
#include "platform/services/Analytics.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/scene/Journal.h"

namespace sk {

namespace {

// The shortest text that reads back as the same float: 12, 2.5, 0.1.
std::string ShortestText(float value) {
    // The shortest form of a float fits easily in 32 characters. to_chars writes no terminating
    // zero, so the string is built from the range up to end.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// The double whose JSON text is the float's shortest text (0.1f is written as 0.1).
double JsonNumber(float value) {
    // Widening 0.1f directly would give 0.10000000149011612, and dump would print all those
    // digits. Parsing the text "0.1" gives the double nearest to 0.1 instead. ToJsonLine passes
    // finite values only.
    std::string text = ShortestText(value);
    double d = 0;
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::Clicked:
            return "clicked";
        case AdAction::Show:
            return "show";
        case AdAction::FailedShow:
            return "failedshow";
        case AdAction::RewardReceived:
            return "rewardreceived";
        case AdAction::Request:
            return "request";
        case AdAction::Loaded:
            return "loaded";
    }
    return "unknown";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::Video:
            return "video";
        case AdType::RewardedVideo:
            return "rewardedvideo";
        case AdType::Interstitial:
            return "interstitial";
        case AdType::Banner:
            return "banner";
        case AdType::Playable:
            return "playable";
        case AdType::OfferWall:
            return "offerwall";
    }
    return "unknown";
}

std::string AnalyticsEvent::JournalLine() const {
    std::string line = "analytics ";
    switch (category) {
        case Category::Design:
            line += "design " + name;
            // Tests whether a value is present, not whether it is nonzero: name "coins" with 0
            // gives "analytics design coins 0".
            if (value) line += " " + ShortestText(*value);
            break;
        case Category::Progression:
            line += "progression ";
            line += ProgressionStatusName(status);
            line += " " + name;
            break;
        case Category::Ad:
            line += "ad ";
            line += AdActionName(action);
            line += " ";
            line += AdTypeName(adType);
            line += " " + network + " " + placement;
            break;
    }
    return line;
}

std::string AnalyticsEvent::ToJsonLine() const {
    // The ordered variant keeps insertion order, so category comes first in each line; the plain
    // json type would sort the keys.
    nlohmann::ordered_json j;
    switch (category) {
        case Category::Design:
            j["category"] = "design";
            j["name"] = name;
            if (value) {
                // JSON has no infinity or NaN. Writing null keeps such an event distinct from one
                // without a value, which has no "value" key.
                if (std::isfinite(*value))
                    j["value"] = JsonNumber(*value);
                else
                    j["value"] = nullptr;
            }
            break;
        case Category::Progression:
            j["category"] = "progression";
            j["status"] = ProgressionStatusName(status);
            j["name"] = name;
            break;
        case Category::Ad:
            j["category"] = "ad";
            j["action"] = AdActionName(action);
            j["type"] = AdTypeName(adType);
            j["network"] = network;
            j["placement"] = placement;
            break;
    }
    // An indent of -1 puts the object on one line, and a newline inside a name is escaped, so one
    // event stays one line. The replace handler substitutes invalid UTF-8 bytes; the default
    // handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- the facade ----------------------------------------------------------------------

void Analytics::Initialize() {
    // Only sets a flag. Record does not consult it, so events sent earlier are kept too.
    AnalyticsModule::Current().MarkInitialized();
}

void Analytics::DesignEvent(const std::string& name) {
    AnalyticsEvent e;
    e.category = AnalyticsEvent::Category::Design;
    e.name = name;
    AnalyticsModule::Current().Record(std::move(e));
}

void Analytics::DesignEvent(const std::string& name, float value) {
    AnalyticsEvent e;
    e.category = AnalyticsEvent::Category::Design;
    e.name = name;
    e.value = value;
    AnalyticsModule::Current().Record(std::move(e));
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    AnalyticsEvent e;
    e.category = AnalyticsEvent::Category::Progression;
    e.status = status;
    e.name = name;
    AnalyticsModule::Current().Record(std::move(e));
}

void Analytics::AdEvent(AdAction action, AdType type, const std::string& network,
                        const std::string& placement) {
    AnalyticsEvent e;
    e.category = AnalyticsEvent::Category::Ad;
    e.action = action;
    e.adType = type;
    e.network = network;
    e.placement = placement;
    AnalyticsModule::Current().Record(std::move(e));
}

// ---- the record ----------------------------------------------------------------------

AnalyticsModule& AnalyticsModule::Current() {
    return Engine::Current().Module<AnalyticsModule>();
}

void AnalyticsModule::SetDataDir(std::filesystem::path dir) {
    AnalyticsModule& m = Current();
    m.dataDir_ = std::move(dir);
    // A new directory gets its own chance to warn. Events recorded before the change are not
    // written to the new file.
    m.warnedWriteFailure_ = false;
}

std::filesystem::path AnalyticsModule::filePath() const {
    // Without the empty case the result would be the relative path "analytics.jsonl", in the
    // working directory.
    return dataDir_.empty() ? std::filesystem::path() : dataDir_ / "analytics.jsonl";
}

void AnalyticsModule::Record(AnalyticsEvent event) {
    Journal::Write(event.JournalLine());
    if (!dataDir_.empty()) Append(event);
    // The move comes last because the journal and the file both read the event first.
    events_.push_back(std::move(event));
}

void AnalyticsModule::Append(const AnalyticsEvent& event) {
    std::error_code ec;
    // The error code overload does not throw. If the directory could not be made, the open fails
    // and the stream check at the end catches it.
    std::filesystem::create_directories(dataDir_, ec);
    // Opened per event and flushed at once, so that a crash loses no written event.
    std::ofstream out(filePath(), std::ios::app | std::ios::binary);
    out << event.ToJsonLine() << '\n';
    out.flush();
    // Checked after the flush, since a buffered write may fail only then. One warning is logged
    // until SetDataDir is called again; the event still reaches memory.
    if (!out && !warnedWriteFailure_) {
        warnedWriteFailure_ = true;
        Log::Warning("Could not write analytics events to " + filePath().string());
    }
}

}  // namespace sk
