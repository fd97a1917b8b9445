// SPDX-License-Identifier: MIT
#include "hidapi_library.h"

#include <hidapi.h>

#include <mutex>

namespace pelmora {

namespace {
std::mutex g_usersMutex;
int g_users = 0;
} // namespace

HidapiLibrary::HidapiLibrary()
{
    const std::lock_guard lock(g_usersMutex);
    if (g_users++ == 0)
        (void)hid_init(); // a failure shows up as hid_enumerate and hid_open_path failing
}

HidapiLibrary::~HidapiLibrary()
{
    const std::lock_guard lock(g_usersMutex);
    if (--g_users == 0)
        (void)hid_exit(); // nothing left to release it for
}

} // namespace pelmora
