// The desktop analytics sink: one JSON line per event, escaped, and never an exception.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/JsonlAnalytics.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder path of its own but does not create it. The sink has to make missing
// folders itself, and a test can tell that nothing was written by the folder not being there.
class JsonlAnalyticsTest : public ::testing::Test {
protected:
    JsonlAnalyticsTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs going on at the same time apart, and the test name keeps
        // the tests of one run apart. Clearing the path first removes what an earlier run with the
        // same id may have left.
        dir = fs::temp_directory_path() / ("ironshift-sdk-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
    }
    ~JsonlAnalyticsTest() override { fs::remove_all(dir); }

    // A file that cannot be opened gives an empty list, so the size checks in the tests also catch
    // a missing file.
    std::vector<std::string> lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    fs::path dir;
};

TEST_F(JsonlAnalyticsTest, AppendsOneEscapedLinePerEvent) {
    const fs::path file = dir / "data" / "analytics.jsonl";
    const std::string tricky = "quote\" back\\slash\nnew line\ttab";
    {
        // The first sink is gone before the second opens the same file, so the third line can only
        // be there if opening appends instead of truncating.
        iron::JsonlAnalytics sink(file);
        sink.logEvent("level_started_Level_Started_0", 0.0);
        sink.logEvent(tricky, 12.5);
        // The list in memory keeps names as they were given; escaping applies to the file alone.
        EXPECT_EQ(sink.events(), (std::vector<std::string>{"level_started_Level_Started_0", tricky}));
    }
    {
        iron::JsonlAnalytics again(file);
        again.logEvent("level_started_ModeSelection_ 2", 3.0);
    }
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 3u) << "a line break inside a name stays inside its line";
    const auto first = nlohmann::json::parse(written[0]);
    EXPECT_EQ(first["name"], "level_started_Level_Started_0");
    EXPECT_EQ(first["time"], 0.0);
    const auto second = nlohmann::json::parse(written[1]);
    EXPECT_EQ(second["name"], tricky);
    EXPECT_EQ(second["time"], 12.5);
    EXPECT_EQ(nlohmann::json::parse(written[2])["name"], "level_started_ModeSelection_ 2") << "appended, space kept";
}

TEST_F(JsonlAnalyticsTest, InvalidUtf8IsReplacedNotThrown) {
    const fs::path file = dir / "analytics.jsonl";
    iron::JsonlAnalytics sink(file);
    EXPECT_NO_THROW(sink.logEvent(std::string("bad\xff\xfe"), 1.0));
    // The sink is still alive here, so the line must have reached the file by the time logEvent
    // returned.
    const auto written = lines(file);
    ASSERT_EQ(written.size(), 1u);
    // The bytes FF and FE never occur in UTF-8. Each becomes its own U+FFFD, which is EF BF BD in
    // UTF-8, hence two of them after "bad".
    EXPECT_EQ(nlohmann::json::parse(written[0])["name"], "bad\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(JsonlAnalyticsTest, UnwritableFileKeepsEventsAndSaysSoOnce) {
    // A folder at that path makes opening fail even for root, which file permissions would not do.
    fs::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
    iron::Log log;
    iron::JsonlAnalytics sink(dir / "analytics.jsonl", log);
    EXPECT_NO_THROW(sink.logEvent("a", 0.0));
    EXPECT_NO_THROW(sink.logEvent("b", 0.0));
    EXPECT_EQ(sink.events(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sink.failedWrites(), 2u);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(JsonlAnalyticsTest, WithoutFileEventsStayInMemory) {
    iron::JsonlAnalytics sink;
    sink.logEvent("x", 0.0);
    EXPECT_EQ(sink.events(), std::vector<std::string>{"x"});
    EXPECT_EQ(sink.failedWrites(), 0u);
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
