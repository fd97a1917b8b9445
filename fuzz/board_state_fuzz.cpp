// SPDX-License-Identifier: MIT
// The virtual boards' state-file loader: whatever a file holds, loading never
// fails badly, and a state it accepts is saved and loaded back unchanged.
#include "emu/board_state_json.h"
#include "fuzz_input.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pelmora::emu;
    const auto loaded = boardStateFromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!loaded.value) {
        pelmora::fuzz::require(!loaded.error.empty(), "a refused file without a reason");
        return 0;
    }
    const std::string saved = boardStateToJson(*loaded.value);
    const auto reloaded = boardStateFromJson(saved);
    pelmora::fuzz::require(reloaded.value.has_value(), "a saved state does not load");
    pelmora::fuzz::require(*reloaded.value == *loaded.value, "load, save, load changed the state");
    pelmora::fuzz::require(boardStateToJson(*reloaded.value) == saved, "saving is not stable");
    return 0;
}
