// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// The profile format this program writes and the only one it reads.
inline constexpr int kProfileFormatVersion = 1;

// One board's settings as a profile file keeps them. The rows are what is
// sent back; the file also lists every field by name, for people to read,
// and a profile whose fields and rows disagree is refused.
struct BoardProfile {
    ChipType chip = eCT_RX;
    std::string serial; // the board it was saved from, UTF-8
    SendImage rows{};
    std::uint8_t autoBand = 1;

    bool operator==(const BoardProfile&) const = default;
};

// Both boards; loaded receiver first.
struct KitProfile {
    BoardProfile rx;
    BoardProfile tx{eCT_TX, {}, {}, 1};

    bool operator==(const KitProfile&) const = default;
};

// The JSON texts of a board's and of a kit's profile.
[[nodiscard]] std::string boardProfileText(const BoardProfile& profile);
[[nodiscard]] std::string kitProfileText(const KitProfile& profile);

// A profile, or what is wrong with it, worded for the user. Checks
// everything before anything may be sent: format and version, board
// type, each field known, present and in range, fields agreeing with the
// rows, and the band flag 0 or 1.
[[nodiscard]] Result<BoardProfile> parseBoardProfile(std::string_view text, ChipType chip);
[[nodiscard]] Result<KitProfile> parseKitProfile(std::string_view text);

// The file's text; a problem naming the file when it cannot be read.
[[nodiscard]] Result<std::string> readProfileFile(const std::filesystem::path& file);
// Writes beside the file first and then replaces it, so a failed write
// leaves an earlier profile whole.
[[nodiscard]] Result<Done> writeProfileFile(const std::filesystem::path& file, const std::string& text);

} // namespace pelmora
