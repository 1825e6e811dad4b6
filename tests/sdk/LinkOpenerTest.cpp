// Opening links: only http and https, and the link reaches the opener as one argument.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdk/LinkOpener.h"

namespace {

namespace fs = std::filesystem;

TEST(LinkOpenerTest, OnlyAbsoluteWebLinksAreAccepted) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The refused links cover a missing or empty host, other schemes, no scheme at all, text
    // before the scheme, and spaces or control characters, DEL (0x7f) included. The scheme is
    // matched without regard to case.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.ironshift.game", true},
        {"http://example.com", true},
        {"HTTPS://example.com/a", true},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
        {"", false},
        {"-https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& k : cases) EXPECT_EQ(iron::isWebLink(k.url), k.ok) << k.url;
}

TEST(LinkOpenerTest, RecorderKeepsOnlyAcceptedLinks) {
    iron::RecordingLinkOpener links;
    EXPECT_TRUE(links.open("https://example.com/"));
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    EXPECT_EQ(links.opened(), std::vector<std::string>{"https://example.com/"});
}

// Puts a stand-in xdg-open first on PATH for the test's duration; it writes its arguments out.
class FakeOpener : public ::testing::Test {
protected:
    FakeOpener() {
        dir = fs::temp_directory_path() / ("ironshift-opener-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const fs::path script = dir / "xdg-open";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is made executable and run. It writes the argument count first, then each
        // argument on its own line.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (dir / "args").string() << "\"\n";
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        oldPath = path != nullptr ? path : "";
        ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    ~FakeOpener() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    // Gives an empty string if the script has not run, since there is no file to read then.
    std::string args() {
        std::ifstream in(dir / "args");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    std::string oldPath;
};

TEST_F(FakeOpener, LinkIsOneArgumentAndNoShellReadsIt) {
    iron::DesktopLinkOpener opener;
    // Read by a shell, this would run touch and leave a file named pwned in the working directory.
    // ${IFS} stands in for a space, which isWebLink would refuse.
    const std::string link = "https://example.com/$(touch${IFS}pwned);x=`id`&y=1";
    ASSERT_TRUE(opener.open(link));
    int status = 0;
    // Waiting for the child to exit means the script has finished writing before its output is
    // read.
    ASSERT_GT(::waitpid(-1, &status, 0), 0);  // the test's only child
    // One argument gives the count 1, followed by the link with every character unchanged.
    EXPECT_EQ(args(), "1\n" + link + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(FakeOpener, RefusedLinksStartNothing) {
    iron::DesktopLinkOpener opener;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("mailto:someone@example.com"));
    // With no child at all waitpid returns -1, while a child still running would give 0. WNOHANG
    // keeps the test from hanging in that case.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "no child was started";
    EXPECT_FALSE(fs::exists(dir / "args"));
}

}  // namespace
