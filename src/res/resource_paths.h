// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora::res {

// Where the compiled-in pictures live.
extern const char* const kApplicationIcon;
// The panels' block diagrams of the receiver's and transmitter's signal chains.
extern const char* const kRxChainPicture;
extern const char* const kTxChainPicture;

} // namespace pelmora::res
