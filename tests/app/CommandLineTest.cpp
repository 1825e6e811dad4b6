// The run's own options on the command line: window size, full screen, screenshots.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/app/run/CommandLine.h"

namespace {

using namespace iron;

// Checks how parseCommandLine turns arguments into run options or a refusal, without starting the
// game. parse() puts a program name in front of the arguments, calls the parser with string
// streams in place of the real outputs, and hands back the result with the error text if asked.
// The tests cover the defaults and a full set of options, a table of refused combinations, and the
// version option.
CommandLine parse(std::vector<std::string> args, std::string* errors = nullptr) {
    args.insert(args.begin(), "ironshift");
    std::vector<const char*> argv;
    // These pointers refer to the strings in args, so the program name has to be inserted first:
    // changing the vector afterwards could move the strings and leave the pointers dangling.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data(), "assets", out, err);
    if (errors) *errors = err.str();
    return line;
}

TEST(CommandLine, AWindowIs1280By720UntilToldOtherwiseAndRunsUntilClosed) {
    const CommandLine plain = parse({});
    // ASSERT_ is used because the lines below dereference the options, which are empty when the
    // parser refuses or ends the run.
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->mode, RunMode::Windowed);
    EXPECT_EQ(plain.options->width, 1280);
    EXPECT_EQ(plain.options->height, 720);
    EXPECT_FALSE(plain.options->fullscreen);
    EXPECT_FALSE(plain.options->frames) << "no frame limit unless asked";
    EXPECT_FALSE(plain.options->screenshotDir);

    // Each value differs from its default, so an option that was parsed but not stored would show.
    const CommandLine asked = parse({"--size", "800x600", "--fullscreen", "--frames", "9", "--screenshot", "shots", "--every", "3"});
    ASSERT_TRUE(asked.options);
    EXPECT_EQ(asked.options->width, 800);
    EXPECT_EQ(asked.options->height, 600);
    EXPECT_TRUE(asked.options->fullscreen);
    EXPECT_EQ(asked.options->frames, 9);
    EXPECT_EQ(asked.options->screenshotDir, std::filesystem::path("shots"));
    EXPECT_EQ(asked.options->screenshotEvery, 3);
}

TEST(CommandLine, BadWindowAndScreenshotOptionsAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* said;  // part of the reason, or "" for CLI11's own message
    };
    const Case cases[] = {
        {{"--size", "1280"}, "expected WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "expected WIDTHxHEIGHT"},
        {{"--size", "1280x-720"}, "expected WIDTHxHEIGHT"},
        {{"--size", "99999x720"}, "expected WIDTHxHEIGHT"},
        {{"--size", "12x8x4"}, "expected WIDTHxHEIGHT"},
        {{"--screenshot", "d", "--every", "0"}, "from 1"},
        {{"--screenshot", "d", "--every", "two"}, "whole number"},
        {{"--every", "2"}, ""},                           // needs --screenshot
        {{"--headless", "--screenshot", "d"}, ""},        // nothing is rendered to shoot
        {{"--headless", "--fullscreen"}, ""},
        {{"--script", "s.scn", "--screenshot", "d"}, ""},  // a scenario takes its own
    };
    for (const Case& c : cases) {
        std::string errors;
        const CommandLine line = parse(c.args, &errors);
        // The arguments joined into one label, so a failure shows which row it came from.
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        EXPECT_FALSE(line.options) << joined;
        EXPECT_EQ(line.exitStatus, 2) << joined;
        // An empty string is found at position 0 of any text, so rows with "" rest on the two
        // checks above: no options, and status 2.
        EXPECT_NE(errors.find(c.said), std::string::npos) << joined << ": " << errors;
    }
}

TEST(CommandLine, VersionPrintsTheVersionAndEndsTheRunWell) {
    // Calls the parser directly because parse() does not hand back standard output, which is what
    // matters here.
    const char* argv[] = {"ironshift", "--version"};
    std::ostringstream out, err;
    const CommandLine line = parseCommandLine(2, argv, "assets", out, err);
    EXPECT_FALSE(line.options);
    EXPECT_EQ(line.exitStatus, 0);
    // Adjacent string literals are joined by the compiler, so the version macro has to be a quoted
    // string. The whole output is compared, including the final newline.
    EXPECT_EQ(out.str(), "ironshift " IRONSHIFT_TEST_VERSION "\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
