#pragma once
// ArgumentOutOfRangeError: a call was given an argument outside the values it knows. The one
// error the gameplay throws (GameManager::SetState with an unknown phase); callers that cannot
// handle it catch it and log it, so it never crosses the frame loop.
#include <stdexcept>
#include <string>

namespace Nestwork {

class ArgumentOutOfRangeError : public std::out_of_range {
public:
    // paramName: the argument's name ("state"); message: what is wrong ("Unknown game state").
    ArgumentOutOfRangeError(std::string paramName, const std::string& message)
        : std::out_of_range(message + " (Parameter '" + paramName + "')"), _paramName(std::move(paramName)) {}

    // The name of the argument that was out of range.
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

}  // namespace Nestwork
