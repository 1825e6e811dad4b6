#pragma once
// The engine's one result type for a call whose caller must decide what to do when it fails: a
// value, or the reason there is none (`Checked<void>`: done, or why not). The reason is written
// for the line the caller shows (the log, the console, a scenario's failure).
//
//     Checked<std::string> text = readScenarioFile(path);
//     if (!text) return report(text.error());
//     use(*text);  // or text.value(); std::move(text).value() takes it out
//
// A call makes a failure with `return fail("why");` and a `Checked<void>` success with `return {};`.
//
// Exceptions stay for a missing reference (the dispatcher turns it into one line and the next
// call starts afresh) and for what truly cannot go on.

#include <optional>
#include <string>
#include <utility>

namespace iron {

template <class T>
class [[nodiscard]] Checked {
public:
    Checked(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    // The reason, as the failure line will show it.
    static Checked failure(std::string reason) { return Checked(std::move(reason), 0); }

    explicit operator bool() const { return value_.has_value(); }
    // The value; only for a Checked that holds one.
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    // Why there is no value ("" when there is one).
    const std::string& error() const { return error_; }

private:
    Checked(std::string reason, int) : error_(std::move(reason)) {}
    std::optional<T> value_;
    std::string error_;
};

// Done, or the reason it was not.
template <>
class [[nodiscard]] Checked<void> {
public:
    Checked() = default;
    static Checked failure(std::string reason) {
        Checked c;
        c.failed_ = true;
        c.error_ = std::move(reason);
        return c;
    }

    explicit operator bool() const { return !failed_; }
    // Why it was not done ("" when it was).
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

// A failure of any value type, for `return fail("...")`.
struct Failure {
    std::string reason;
    template <class T>
    operator Checked<T>() const {  // NOLINT: implicit by design
        return Checked<T>::failure(reason);
    }
};
inline Failure fail(std::string reason) { return Failure{std::move(reason)}; }

}  // namespace iron
