#pragma once

#include "emu/result.h"
#include "emu/virtual_board.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelmora::emu {

// Where the virtual boards keep their state between runs: one file per board,
// and a lock file so that only one program drives them at a time.
class StateDirectory {
public:
    // Creates the directory if needed and locks it for this object's lifetime.
    // Fails if another program holds the lock.
    [[nodiscard]] static Result<std::shared_ptr<StateDirectory>> open(const std::filesystem::path& dir);

    StateDirectory(const StateDirectory&) = delete;
    StateDirectory& operator=(const StateDirectory&) = delete;
    ~StateDirectory();

    // The saved state; nothing if there is none yet, or if it cannot be read,
    // which queues a warning.
    [[nodiscard]] std::optional<BoardState> load(const std::string& fileName);
    // Replaces the file atomically; a failure queues a warning.
    void save(const std::string& fileName, const BoardState& state);

    // Warnings queued since the last call, worded for the user.
    [[nodiscard]] std::vector<std::string> takeWarnings();

    [[nodiscard]] const std::filesystem::path& path() const { return m_dir; }

private:
    StateDirectory(std::filesystem::path dir, int lockFd);

    std::filesystem::path m_dir;
    int m_lockFd;
    std::vector<std::string> m_warnings;
};

// $XDG_STATE_HOME/pelmora/sim, else ~/.local/state/pelmora/sim; nothing if
// neither variable gives an absolute path.
[[nodiscard]] std::optional<std::filesystem::path> defaultStateDirectory();

} // namespace pelmora::emu
