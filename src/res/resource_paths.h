#pragma once

namespace pelmora::res {

// Where the compiled-in pictures live.
extern const char* const kApplicationIcon;

} // namespace pelmora::res
