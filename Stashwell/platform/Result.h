#pragma once
// How the platform interfaces report failure, all in one way:
// - an operation that can fail returns Result<T> (Result<void> when it gives
//   nothing back): its value, or a PlatformError with the reason;
// - absence that is not a failure (no front window, a cancelled dialog, a key
//   that is simply not there) stays std::optional;
// - a pure state query (is the item visible, are we trusted) stays bool.
// A Result must be looked at: ignoring one is a compiler warning, so a caller
// that lets a failure pass says why in a comment.
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace stashwell {

// Why an operation failed: a short reason for the log ("write: File too
// large"), and the system's error number or the backend's own error code,
// 0 when there is none.
struct PlatformError {
    QString reason;
    int code = 0;
    bool operator==(const PlatformError&) const = default;
};

// What a successful Result<T> can be made from: anything that makes a T.
template <typename U, typename T>
concept ValueFor = std::is_convertible_v<U, T> && !std::is_same_v<std::remove_cvref_t<U>, PlatformError>;

template <typename T>
class [[nodiscard]] Result {
public:
    // A success (`return names;`, `return std::nullopt;`).
    template <ValueFor<T> U = T>
    Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    // A failure (`return PlatformError{reason, errno};`).
    Result(PlatformError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The value; only on success (on a failure they throw std::bad_variant_access).
    // A temporary gives its value away, so `for (x : f().value())` is safe.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Why it failed; only on a failure (on a success it throws std::bad_variant_access).
    const PlatformError& error() const { return std::get<1>(state_); }

private:
    std::variant<T, PlatformError> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    static Result success() { return Result(); }
    Result(PlatformError error) : error_(std::move(error)) {}

    bool ok() const { return !error_; }
    explicit operator bool() const { return ok(); }
    // Why it failed; only on a failure (on a success it throws std::bad_optional_access).
    const PlatformError& error() const { return error_.value(); }

private:
    Result() = default;
    std::optional<PlatformError> error_;
};

}  // namespace stashwell
