// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace pelmora {

// A value, or the reason there is none, worded for the user.
template <class T> struct Result {
    std::optional<T> value;
    std::string error;
};

// The value of an action that went through: there is nothing more to say.
struct Done {
    bool operator==(const Done&) const = default;
};

} // namespace pelmora
