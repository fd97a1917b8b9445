// SPDX-License-Identifier: MIT
// The profile loader, for both boards and the kit: whatever a file holds,
// loading refuses it with a reason or accepts it, and a profile it accepts
// is written and read back unchanged.
#include "chip/board_profile.h"
#include "fuzz_input.h"

#include <string_view>

namespace {

template <class Profile, class Parse, class Write>
void roundTrip(const pelmora::Result<Profile>& loaded, Parse parse, Write write)
{
    if (!loaded.value) {
        pelmora::fuzz::require(!loaded.error.empty(), "a refused profile without a reason");
        return;
    }
    const std::string written = write(*loaded.value);
    const pelmora::Result<Profile> reloaded = parse(written);
    pelmora::fuzz::require(reloaded.value.has_value(), "a written profile does not load");
    pelmora::fuzz::require(*reloaded.value == *loaded.value, "load, write, load changed the profile");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const ChipType chip : {eCT_RX, eCT_TX}) {
        const auto parse = [chip](std::string_view t) { return parseBoardProfile(t, chip); };
        roundTrip(parse(text), parse, boardProfileText);
    }
    roundTrip(parseKitProfile(text), parseKitProfile, kitProfileText);
    return 0;
}
