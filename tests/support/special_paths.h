// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pelmora::test {

// A path that is no ordinary file to read or write, and the words a refusal
// of it must contain.
struct SpecialPath {
    std::string name;
    std::filesystem::path path;
    std::string reason;
};

// A folder of the paths a careful tester hands a program: a FIFO with no
// writer, a device, a symlink loop, an overlong name, a parent that cannot
// be searched, a planted temporary. Removed with everything in it.
class SpecialPaths {
public:
    SpecialPaths();
    ~SpecialPaths();
    SpecialPaths(const SpecialPaths&) = delete;
    SpecialPaths& operator=(const SpecialPaths&) = delete;

    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }
    // Paths that no read may take, or wait on, and why.
    [[nodiscard]] std::vector<SpecialPath> unreadable() const;
    // Paths that no save may replace, or write through, and why.
    [[nodiscard]] std::vector<SpecialPath> unwritable() const;
    // A regular file that a symlink planted as a save's temporary ("NAME.partial")
    // points to, with its contents, for a save to NAME to leave alone.
    [[nodiscard]] std::filesystem::path plantedTemporaryVictim() const { return m_dir / "victim.txt"; }
    [[nodiscard]] std::filesystem::path plantedTemporaryTarget() const { return m_dir / "planted.json"; }
    static constexpr const char* kVictimText = "not to be overwritten\n";

private:
    std::filesystem::path m_dir;
    bool m_searchDenied = false; // false as root, who may search anything
    bool m_deviceCopy = false;   // only where device nodes may be made
};

// A file's whole text, empty when it cannot be read.
[[nodiscard]] std::string fileText(const std::filesystem::path& file);

} // namespace pelmora::test
