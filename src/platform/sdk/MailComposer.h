#pragma once
// The mail-composer plug-in behind the feedback mail: composes a mail from the product name, the
// package name, a version and an address. Desktop runs have no composer; tests record the calls.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

class MailComposer {
public:
    virtual ~MailComposer() = default;
    // Opens the platform's mail composer with these four strings, in this order.
    virtual void sendEmail(std::string_view product, std::string_view package, std::string_view version,
                           std::string_view email) = 0;
};

// Records each mail it was asked to compose (headless runs and tests).
class RecordingMailComposer : public MailComposer {
public:
    void sendEmail(std::string_view product, std::string_view package, std::string_view version,
                   std::string_view email) override {
        mails_.push_back({std::string(product), std::string(package), std::string(version), std::string(email)});
    }
    const std::vector<std::array<std::string, 4>>& mails() const { return mails_; }

private:
    std::vector<std::array<std::string, 4>> mails_;
};

}  // namespace iron
