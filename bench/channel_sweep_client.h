// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace pelmora::bench {

// What docs/examples/channel_sweep.py says to the remote-control port, as a
// plain blocking client on 127.0.0.1:`port`: `*IDN?` and `*CLS`, then for
// each step KIT:CHANnel on the plan's next channel (wrapping round to its
// first), SYSTem:ERRor?, KIT:LOCK? and both boards' temperatures. Meant for
// a thread of its own, beside the event loop that serves the port. What
// stopped the sweep early, or nothing when it ran through.
[[nodiscard]] std::string sweepChannels(std::uint16_t port, const std::string& plan, int planChannels,
                                        int steps);

} // namespace pelmora::bench
