#include "platform/sdk/LinkOpener.h"

#if defined(__EMSCRIPTEN__)
#include "platform/web/BrowserLink.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace iron {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

#if !defined(__EMSCRIPTEN__)
// Collects the openers that have ended, so they do not linger as zombies. Only our own children
// are waited for: other parts of the program may have children of their own.
void reapFinished(std::vector<int>& running) {
    std::erase_if(running, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
#endif

}  // namespace

bool isWebLink(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (startsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || c == ' ';
    });
}

bool DesktopLinkOpener::open(std::string_view url) {
    if (!isWebLink(url)) return false;
#if defined(__EMSCRIPTEN__)
    // In the browser the page opens it in a new tab.
    return openInNewTab(url);
#else
    reapFinished(running_);
    // The link is one argument of the opener; no shell ever sees it.
    std::string opener = "xdg-open";
    std::string link(url);
    char* argv[] = {opener.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    running_.push_back(pid);
    return true;
#endif
}

bool RecordingLinkOpener::open(std::string_view url) {
    if (!isWebLink(url)) return false;
    opened_.emplace_back(url);
    return true;
}

}  // namespace iron
