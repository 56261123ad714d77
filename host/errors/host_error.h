#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace host {

// The one failure a host operation raises: the error record of the failing
// call. A number of zero never describes a failure.
class HostError : public std::runtime_error {
public:
    HostError(std::int32_t number, const std::string& description, std::string source)
        : std::runtime_error(description), number_(number), source_(std::move(source)) {}

    std::int32_t Number() const { return number_; }
    std::string Description() const { return what(); }  // GCOVR_EXCL_BR_LINE: what() is never null
    const std::string& Source() const { return source_; }

private:
    std::int32_t number_;
    std::string source_;
};

}  // namespace host
