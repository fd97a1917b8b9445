// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace pelmora::fuzz {

// The fuzzer's bytes taken a little at a time; zeros once they run out, so
// every input is a complete run.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_bytes(data, size) {}

    [[nodiscard]] bool empty() const { return m_bytes.empty(); }
    [[nodiscard]] std::uint8_t byte()
    {
        if (m_bytes.empty())
            return 0;
        const std::uint8_t value = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return value;
    }
    [[nodiscard]] std::vector<std::uint8_t> bytes(std::size_t count)
    {
        std::vector<std::uint8_t> taken(count, 0);
        for (auto& b : taken)
            b = byte();
        return taken;
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// The input as command-line words: NUL separates them.
inline std::vector<std::string> words(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> split(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            split.emplace_back();
        else
            split.back() += static_cast<char>(data[i]);
    }
    return split;
}

// A broken promise: reported and fatal, so the fuzzer keeps the input.
inline void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace pelmora::fuzz
