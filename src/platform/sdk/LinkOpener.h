#pragma once
// Opening a web link with the desktop's opener. Only http and https links are accepted, and the
// link reaches the opener as one argument (no shell).

#include <string>
#include <string_view>
#include <vector>

namespace iron {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Hands `url` to the platform; false when it is refused (not http/https) or cannot be opened.
    virtual bool open(std::string_view url) = 0;
};

// True for an absolute http:// or https:// link without control characters.
bool isWebLink(std::string_view url);

// Runs `xdg-open URL` without a shell and does not wait for it.
class DesktopLinkOpener : public LinkOpener {
public:
    bool open(std::string_view url) override;

private:
    // Openers started and not yet collected (they are collected at the next open).
    std::vector<int> running_;
};

// Records the links it was asked to open (headless runs and tests).
class RecordingLinkOpener : public LinkOpener {
public:
    bool open(std::string_view url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace iron
