// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora::bench {

// Printed after the run: what the figures mean and how to set them against
// the bare Qt yardstick. Each benchmark program defines it.
void printComparisonNote();

} // namespace pelmora::bench
