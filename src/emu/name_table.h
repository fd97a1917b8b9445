// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace pelmora::emu {

// Pairs names with values and searches such a table from the front in either direction, so the
// first match wins; an unknown name gives nullopt, an unlisted value an empty view.
template <class T> struct Named {
    std::string_view name;
    T value;
};

template <class T> std::optional<T> valueNamed(std::span<const Named<T>> table, std::string_view name)
{
    for (const auto& entry : table)
        if (entry.name == name)
            return entry.value;
    return std::nullopt;
}

template <class T> std::string_view nameOf(std::span<const Named<T>> table, T value)
{
    for (const auto& entry : table)
        if (entry.value == value)
            return entry.name;
    return {};
}

} // namespace pelmora::emu
