#pragma once

#include <string>
#include <utility>
#include <variant>

namespace twk {

// Success or failure with the reason, as routines below the UI report it.
class Status {
  public:
    static Status success() { return Status(); }
    static Status failure(std::string reason) { return Status(std::move(reason)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    Status() = default;
    explicit Status(std::string reason) : failed_(true), error_(std::move(reason)) {}

    bool failed_ = false;
    std::string error_;
};

// A value or the reason why there is none.
template <class T> class Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Status failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(state_); }
    T& value() { return std::get<T>(state_); }
    const std::string& error() const { return std::get<Status>(state_).error(); }

  private:
    std::variant<T, Status> state_;
};

} // namespace twk
