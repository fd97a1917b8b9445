// SPDX-License-Identifier: MIT
#include "resource_paths.h"

namespace pelmora::res {

// The header's extern declarations give these constants external linkage; without them a
// namespace-scope const would be local to this file.
const char* const kApplicationIcon = ":/icons/pelmora.svg";
const char* const kRxChainPicture = ":/pictures/rx_chain.svg";
const char* const kTxChainPicture = ":/pictures/tx_chain.svg";

} // namespace pelmora::res
