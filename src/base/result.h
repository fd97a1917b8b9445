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

} // namespace pelmora
