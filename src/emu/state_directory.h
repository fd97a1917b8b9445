// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"
#include "emu/virtual_board.h"
#include "hid/owner_line.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pelmora::emu {

// Where the virtual boards keep their state between runs: one file per board.
// The directory itself is locked, so that only one program drives the boards
// at a time whatever becomes of the files in it; its holder is named in the
// file "owner" beside them, for the program it refuses.
class StateDirectory {
public:
    // Shown to the user as it happens, instead of being queued.
    using ProblemHandler = std::function<void(const std::string&)>;

    // Creates the directory if needed, locks it for this object's lifetime and
    // names owner as its holder. Fails if another program holds the lock,
    // naming that program.
    [[nodiscard]] static Result<std::shared_ptr<StateDirectory>> open(const std::filesystem::path& dir,
                                                                      const OwnerLine& owner);

    StateDirectory(const StateDirectory&) = delete;
    StateDirectory& operator=(const StateDirectory&) = delete;
    ~StateDirectory();

    // The saved state; nothing if there is none yet. A file that cannot be
    // read or parsed is moved aside (NAME.corrupt-TIMESTAMP) with a warning,
    // and nothing is returned; one that cannot be moved aside is kept as it
    // is, with a warning, and never saved over: its board's saves fail.
    [[nodiscard]] std::optional<BoardState> load(const std::string& fileName);
    // Replaces the file atomically; a failure is an error, reported once until
    // a save of that file succeeds again.
    void save(const std::string& fileName, const BoardState& state);

    // Problems queued since the last call, worded for the user: warnings
    // (a file moved aside) and errors (a failed save: changes not kept).
    [[nodiscard]] std::vector<std::string> takeWarnings();
    [[nodiscard]] std::vector<std::string> takeErrors();
    // From now on every problem goes to handler as it happens; the queued ones
    // go first.
    void setProblemHandler(ProblemHandler handler);

    // Names the holder anew (its remote-control port has changed); the
    // reason, worded for the user, if the file cannot be written.
    [[nodiscard]] std::optional<std::string> setOwner(const OwnerLine& owner);

    [[nodiscard]] const std::filesystem::path& path() const { return m_dir; }

private:
    StateDirectory(std::filesystem::path dir, int dirFd);

    void report(std::vector<std::string>& queue, std::string text);
    [[nodiscard]] std::optional<std::string> moveAside(const std::string& fileName, std::string& asideName);

    std::filesystem::path m_dir;
    int m_dirFd; // locked; every file is reached through it
    std::vector<std::string> m_warnings;
    std::vector<std::string> m_errors;
    std::set<std::string> m_failingSaves;
    std::set<std::string> m_kept; // unusable, and not moved aside
    ProblemHandler m_handler;
};

// $XDG_STATE_HOME/pelmora/sim, else ~/.local/state/pelmora/sim; fails, saying
// so, if neither variable gives an absolute path.
[[nodiscard]] Result<std::filesystem::path> defaultStateDirectory();

} // namespace pelmora::emu
