// Game analytics: design, progression and advertisement events. Every event is kept
// in memory, appended as one JSON line to analytics.jsonl in the data directory (when
// one is set) and written to the journal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"

namespace sk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Video, RewardedVideo, Interstitial, Banner, Playable, OfferWall };

// Lower-case names, as the journal and the file write them ("complete", "show",
// "rewardedvideo").
std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view AdActionName(AdAction action);
std::string_view AdTypeName(AdType type);

struct AnalyticsEvent {
    enum class Category { Design, Progression, Ad };
    Category category = Category::Design;
    std::string name;            // design and progression events
    std::optional<float> value;  // design events that carry one
    ProgressionStatus status = ProgressionStatus::Start;
    AdAction action = AdAction::Show;
    AdType adType = AdType::Interstitial;
    std::string network;
    std::string placement;

    // "analytics design <name> [value]", "analytics progression <status> <name>",
    // "analytics ad <action> <type> <network> <placement>"
    std::string JournalLine() const;
    // One compact JSON object, e.g. {"category":"design","name":"x","value":2.5}
    std::string ToJsonLine() const;
};

class Analytics {
public:
    static void Initialize();
    static void DesignEvent(const std::string& name);
    static void DesignEvent(const std::string& name, float value);
    static void ProgressionEvent(ProgressionStatus status, const std::string& name);
    static void AdEvent(AdAction action, AdType type, const std::string& network,
                        const std::string& placement);
};

// The per-engine record behind Analytics.
class AnalyticsModule : public EngineModule {
public:
    static AnalyticsModule& Current();
    // Events from now on are also appended to <dir>/analytics.jsonl (empty: none).
    static void SetDataDir(std::filesystem::path dir);

    void Record(AnalyticsEvent event);
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    bool initialized() const { return initialized_; }
    void MarkInitialized() { initialized_ = true; }
    std::filesystem::path filePath() const;

private:
    void Append(const AnalyticsEvent& event);

    std::vector<AnalyticsEvent> events_;
    std::filesystem::path dataDir_;
    bool initialized_ = false;
    bool warnedWriteFailure_ = false;
};

}  // namespace sk
