// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>

namespace pelmora {

class Clock;

// One line per event on the wire:
//   "12.345 #0 > 00 01 05 ..."   bytes written
//   "12.447 #0 < 00 05 ..."      bytes read
//   "12.447 #0 ! timeout"        a word for what went wrong
// The device is named by its place in the enumeration ("#0"), or by its
// board ("#tx") for a link that was never attached.
class WireLog {
public:
    WireLog(std::unique_ptr<std::ostream> out, const Clock& clock);

    void written(const std::string& device, std::span<const std::uint8_t> bytes);
    void read(const std::string& device, std::span<const std::uint8_t> bytes);
    void event(const std::string& device, const std::string& word);

private:
    void line(const std::string& device, char mark, const std::string& rest);

    std::unique_ptr<std::ostream> m_out;
    const Clock& m_clock;
};

// "#3" for the interface at enumeration index 3.
[[nodiscard]] std::string wireDeviceName(int index);

} // namespace pelmora
