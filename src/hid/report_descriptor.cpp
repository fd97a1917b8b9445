// SPDX-License-Identifier: MIT
#include "report_descriptor.h"

#include <algorithm>
#include <map>
#include <vector>

namespace pelmora {

namespace {

// Short item prefix: @bits 7..4 tag, 3..2 type, 1..0 data size (3 means 4).
constexpr std::uint8_t kLongItemPrefix = 0xFE; // @1 data size, @2 tag, @3.. data
constexpr std::size_t kLongItemHeader = 3;

constexpr std::uint8_t kTypeMain = 0;
constexpr std::uint8_t kTypeGlobal = 1;
constexpr std::uint8_t kTypeReserved = 3; // also given to long items, which carry nothing we use

constexpr std::uint8_t kMainInput = 0x8;
constexpr std::uint8_t kMainOutput = 0x9;

constexpr std::uint8_t kGlobalReportSize = 0x7;
constexpr std::uint8_t kGlobalReportId = 0x8;
constexpr std::uint8_t kGlobalReportCount = 0x9;
constexpr std::uint8_t kGlobalPush = 0xA;
constexpr std::uint8_t kGlobalPop = 0xB;

// The longest report whose length, report-id byte included, fits 16 bits.
constexpr std::uint64_t kMaxReportBits = (0xFFFFu - 1) * 8u;

struct Item {
    std::uint8_t type = 0;
    std::uint8_t tag = 0;
    std::uint32_t value = 0; // unsigned, little-endian on the wire
    std::size_t length = 0;  // bytes taken, prefix included
};

// The global items in force while parsing. They apply to each later main item until changed, and
// Push and Pop save and restore all three together.
struct GlobalState {
    std::uint32_t reportSize = 0; // bits per field
    std::uint32_t reportCount = 0;
    std::uint32_t reportId = 0;
};

// Report id -> bits of all its fields of one kind (input or output).
using ReportBits = std::map<std::uint32_t, std::uint64_t>;

// Decodes the item at the start of rest, which must not be empty. Nullopt when the item claims
// more bytes than rest holds. A decoded length is at least 1, so the parser's loop moves on with
// every item.
std::optional<Item> itemAt(std::span<const std::uint8_t> rest)
{
    const std::uint8_t prefix = rest[0];
    if (prefix == kLongItemPrefix) {
        // The header length is tested first: it guards the read of rest[1] and keeps the unsigned
        // subtraction from wrapping.
        if (rest.size() < kLongItemHeader || rest.size() - kLongItemHeader < rest[1])
            return std::nullopt;
        return Item{.type = kTypeReserved, .length = kLongItemHeader + rest[1]};
    }
    const std::size_t size = (prefix & 3u) == 3 ? 4 : prefix & 3u;
    if (rest.size() - 1 < size)
        return std::nullopt;
    // The bytes 0x75 0x08 decode to tag 7, type 1 and one data byte: a global report size of 8
    // bits.
    Item item{.type = static_cast<std::uint8_t>((prefix >> 2) & 3u),
              .tag = static_cast<std::uint8_t>(prefix >> 4),
              .length = 1 + size};
    // The lowest byte comes first: data 0x00 0x01 gives 256. Without data bytes the value stays 0.
    for (std::size_t i = 0; i < size; ++i)
        item.value |= std::uint32_t{rest[1 + i]} << (8 * i);
    return item;
}

// Rounds the bits up to whole bytes and adds the id byte: 12 bits give (12 + 7) / 8 + 1 = 3. The
// cast loses nothing, because the parser refuses more than kMaxReportBits, which itself gives
// 65535.
std::uint16_t longestReportLength(const ReportBits& reports)
{
    // Without this, a kind with no reports would get length 1 for the id byte alone.
    if (reports.empty())
        return 0;
    std::uint64_t longest = 0;
    for (const auto& [id, bits] : reports)
        longest = std::max(longest, bits);
    return static_cast<std::uint16_t>((longest + 7) / 8 + 1);
}

} // namespace

// Walks the items in order. Global items update state; each Input or Output item adds its bits to
// the report whose id is current at that point. Other items are stepped over by their length, and
// the longest report of each kind gives the layout.
std::optional<ReportLayout> parseReportDescriptor(std::span<const std::uint8_t> descriptor)
{
    GlobalState state;
    std::vector<GlobalState> pushed;
    ReportBits input;
    ReportBits output;
    bool numbered = false;

    for (std::size_t pos = 0; pos < descriptor.size();) {
        const auto item = itemAt(descriptor.subspan(pos));
        if (!item)
            return std::nullopt;
        pos += item->length;

        if (item->type == kTypeMain && (item->tag == kMainInput || item->tag == kMainOutput)) {
            // Several items under one id build up the same report, so their bits are summed. Until
            // a report id is given, they count under id 0.
            auto& bits = (item->tag == kMainInput ? input : output)[state.reportId];
            // One factor is widened first, since the product of two 32-bit values may need 64
            // bits. The earlier sum is within kMaxReportBits, so the addition cannot wrap either.
            bits += std::uint64_t{state.reportSize} * state.reportCount;
            if (bits > kMaxReportBits)
                return std::nullopt;
        } else if (item->type == kTypeGlobal) {
            switch (item->tag) {
            case kGlobalReportSize:
                state.reportSize = item->value;
                break;
            case kGlobalReportCount:
                state.reportCount = item->value;
                break;
            case kGlobalReportId:
                state.reportId = item->value;
                // Kept outside state, so a later Pop restores the id but leaves the device marked
                // as numbered.
                numbered = true;
                break;
            case kGlobalPush:
                pushed.push_back(state);
                break;
            case kGlobalPop:
                if (pushed.empty())
                    return std::nullopt;
                state = pushed.back();
                pushed.pop_back();
                break;
            default:
                break;
            }
        }
    }
    return ReportLayout{.inputReportLength = longestReportLength(input),
                        .outputReportLength = longestReportLength(output),
                        .numbered = numbered};
}

} // namespace pelmora
