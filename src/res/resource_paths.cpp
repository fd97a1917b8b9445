#include "resource_paths.h"

namespace pelmora::res {

const char* const kApplicationIcon = ":/icons/pelmora.svg";

} // namespace pelmora::res
