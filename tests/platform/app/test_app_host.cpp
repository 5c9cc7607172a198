// What a launch keeps in memory of its journal and its analytics events: every one
// headless, where the runner and the tests read them, and only the latest on the
// desktop, where a session may run for days.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/AppHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/services/Analytics.h"

namespace sk {

TEST(AppHostTest, TheDesktopKeepsTheLatestJournalLinesAndHeadlessKeepsThemAll) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sk-app-host-" + std::to_string(::getpid()));
    for (bool headless : {true, false}) {
        AppOptions options;
        options.dataDir = dir;
        options.headless = headless;
        AppHost host(options);
        Engine& engine = host.Start();
        Journal& journal = engine.Module<Journal>();
        const size_t events = 5 * AppHost::kDesktopAnalyticsEvents;
        for (size_t i = 0; i < events; ++i) Analytics::DesignEvent("event" + std::to_string(i));
        const auto& kept = engine.Module<AnalyticsModule>().events();
        EXPECT_EQ(kept.size() == events, headless);
        EXPECT_EQ(kept.back().name, "event" + std::to_string(events - 1));
        const size_t written = 5 * AppHost::kDesktopJournalLines;
        for (size_t i = 0; i < written; ++i) Journal::Write("line " + std::to_string(i));
        const auto& lines = journal.lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "line " + std::to_string(written - 1));
        if (headless) {
            EXPECT_EQ(lines.size(), written + events);
        } else {
            EXPECT_GE(lines.size(), AppHost::kDesktopJournalLines);
            EXPECT_LT(lines.size(), 2 * AppHost::kDesktopJournalLines);
            EXPECT_FALSE(journal.Contains("line 0"));
        }
        host.Stop();
    }
    std::filesystem::remove_all(dir);
}

TEST(RecentListTest, KeepingTheLatestDropsTheOldestInOrder) {
    Engine engine;
    Journal& journal = engine.Module<Journal>();
    for (int i = 0; i < 10; ++i) journal.Record(std::to_string(i));
    journal.KeepLatest(3);
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"7", "8", "9"}));
    // Between the latest three and the latest five: the oldest go in bulk.
    for (int i = 10; i < 15; ++i) journal.Record(std::to_string(i));
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"10", "11", "12", "13", "14"}));
    journal.Record("15");
    EXPECT_EQ(journal.lines(), (std::vector<std::string>{"13", "14", "15"}));
    journal.KeepLatest(0);
    for (int i = 16; i < 20; ++i) journal.Record(std::to_string(i));
    EXPECT_EQ(journal.lines().size(), 7u);
}

}  // namespace sk
