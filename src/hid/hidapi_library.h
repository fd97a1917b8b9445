// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

// Keeps hidapi initialised while any instance lives: hid_init with the first,
// hid_exit after the last. Backends and their open devices each hold one.
class HidapiLibrary {
public:
    HidapiLibrary();
    ~HidapiLibrary();
    HidapiLibrary(const HidapiLibrary&) = delete;
    HidapiLibrary& operator=(const HidapiLibrary&) = delete;
};

} // namespace pelmora
