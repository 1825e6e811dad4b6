#pragma once
// A value, or the reason there is none: what the scenario runner's parsing and lookups return,
// so a bad line turns into one failure message instead of an exception.

#include <optional>
#include <string>
#include <utility>

namespace iron {

template <class T>
class Checked {
public:
    Checked(T value) : value_(std::move(value)) {}  // NOLINT: implicit by design
    // The reason, as the failure line will show it.
    static Checked failure(std::string reason) { return Checked(std::move(reason), 0); }

    explicit operator bool() const { return value_.has_value(); }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

private:
    Checked(std::string reason, int) : error_(std::move(reason)) {}
    std::optional<T> value_;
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
