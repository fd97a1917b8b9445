#include "resource_paths.h"

namespace pelmora::res {

const char* const kApplicationIcon = ":/icons/pelmora.svg";
const char* const kLedStrip = ":/pictures/led_strip.png";

} // namespace pelmora::res
