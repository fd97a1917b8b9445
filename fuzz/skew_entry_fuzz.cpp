// SPDX-License-Identifier: MIT
// A video skew typed into the skew dialog: read as the C library's atoi would,
// and never a position beyond the trackbar's range.
#include "fuzz_input.h"
#include "videolib/morvane_api.h"
#include "videolib/skew_entry.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    if (size == 0)
        return 0;
    const auto current = static_cast<std::uint16_t>(data[0] % (kMaxVideoSkew + 1));
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::int64_t value = leadingInteger(text);
    if (value > -1'000'000'000 && value < 1'000'000'000)
        fuzz::require(value == std::strtoll(text.c_str(), nullptr, 10), "not the integer atoi reads");

    const std::uint16_t skew = skewFromEntry(text, current);
    fuzz::require(skew <= kMaxVideoSkew, "a skew beyond the trackbar's range");
    const bool inRange = value >= 0 && value <= std::int64_t{kMaxVideoSkew} * kVideoSkewStepPs;
    fuzz::require(skew == (inRange ? value / kVideoSkewStepPs : current), "not the entry's position");
    return 0;
}
