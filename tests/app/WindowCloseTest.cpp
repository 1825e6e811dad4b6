// Under an X display (the CI runs this under Xvfb): a plain windowed run opens its window and
// runs until the window is closed, then ends cleanly. The close comes the way a window manager
// sends it, as WM_DELETE_WINDOW.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ProgramProcess.h"
#include "platform/app/host/DataFolder.h"

// Last: Xlib's macros (None, Bool, Status) would otherwise rewrite the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace apptest {
namespace {

namespace fs = std::filesystem;

// The top-level window whose title is `title`, or 0.
Window findWindow(Display* display, Window under, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) != 0 && name != nullptr) {
        const bool match = title == name;
        XFree(name);
        if (match) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) found = findWindow(display, children[i], title);
        if (children != nullptr) XFree(children);
    }
    return found;
}

bool askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    XSync(display, False);
    return sent;
}

// A plain windowed run of the first level under the X display, with its window found. No
// --frames: only the window's end ends it.
class WindowClose : public ::testing::Test {
protected:
    void SetUp() override {
        const char* displayName = std::getenv("DISPLAY");
        if (displayName == nullptr || *displayName == '\0') GTEST_SKIP() << "needs an X display (CI runs it under Xvfb)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open " << displayName;
        ASSERT_TRUE(folder) << folder.error();
        program.emplace(std::vector<std::string>{"--data-dir", folder->path().string(), "--scene", "The City 1"});
        ASSERT_TRUE(program->waitForError("Window open: 1280x720 through SDL's x11 video driver")) << program->err();
        // The program maps its window before it says so; the title is on it from the start.
        window = findWindow(display, DefaultRootWindow(display), "Ironshift");
        ASSERT_NE(window, 0u) << "no window titled Ironshift";
    }
    void TearDown() override {
        if (display != nullptr) XCloseDisplay(display);
    }

    // Waits for the run's end, and checks that it closed the store on its way out.
    int ended() {
        const int status = program->wait();
        EXPECT_TRUE(fs::exists(folder->path() / "settings.db"));
        EXPECT_FALSE(fs::exists(folder->path() / "settings.db-wal")) << "the store was closed";
        return status;
    }

    Display* display = nullptr;
    iron::Checked<iron::DataFolder> folder = iron::DataFolder::temporary();
    std::optional<ProgramProcess> program;
    Window window = 0;
};

TEST_F(WindowClose, APlainRunOpensItsWindowAndEndsCleanlyWhenItIsClosed) {
    ASSERT_TRUE(askToClose(display, window));
    EXPECT_EQ(ended(), 0) << program->err();
    EXPECT_NE(program->out().find("frames of \"The City 1\". The window was closed.\n"), std::string::npos) << program->out();
}

// Another client destroys the window: the run ends as if it was closed, the store closed, and
// one line says so (not Xlib's error handler ending the program with status 1).
TEST_F(WindowClose, AWindowDestroyedUnderTheGameEndsTheRunCleanly) {
    XDestroyWindow(display, window);
    XSync(display, False);
    EXPECT_EQ(ended(), 0) << program->err();
    EXPECT_NE(program->out().find("frames of \"The City 1\". The window was destroyed; the game closed.\n"), std::string::npos)
        << program->out() << program->err();
    EXPECT_EQ(program->err().find("X Error"), std::string::npos) << program->err();
}

// The game's connection to the X server breaks (another client kills it, as `xdotool windowkill`
// does; a server that dies is the same to the game): Xlib would end the program with status 1,
// the store's -wal and -shm left and the recording cut off. The run ends as for a destroyed window.
TEST_F(WindowClose, ABrokenDisplayConnectionEndsTheRunCleanly) {
    XKillClient(display, window);
    XSync(display, False);
    EXPECT_EQ(ended(), 0) << program->err();
    EXPECT_NE(program->out().find("frames of \"The City 1\". The connection to the display was lost; the game closed.\n"),
              std::string::npos)
        << program->out() << program->err();
    EXPECT_FALSE(fs::exists(folder->path() / "settings.db-shm"));
    EXPECT_EQ(program->err().find("XIO"), std::string::npos) << program->err();
    // The recording was finished: it replays to its end.
    ProgramProcess replay({"--replay", (folder->path() / "recordings" / "run-1.ironrun").string(), "--check", "--headless"});
    EXPECT_EQ(replay.wait(), 0) << replay.out() << replay.err();
    EXPECT_NE(replay.out().find(" digests match, and the outcome.\n"), std::string::npos) << replay.out();
}

}  // namespace
}  // namespace apptest
