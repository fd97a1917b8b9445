// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"

#include "hid/owner_line.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// This process's hold on one controller: the lock stays taken while any copy
// of it lives.
class DeviceLock;

// What came of asking for a controller's lock.
struct LockAttempt {
    std::shared_ptr<DeviceLock> lock; // set when this process holds it
    bool inUse = false;               // another process holds it
    std::optional<OwnerLine> owner;   // inUse: who, when its lock names it
    std::string error;                // otherwise: why it could not be locked, worded for the user
};

// The controllers this process holds: one file per device in a per-user lock
// directory, locked with flock while held (the kernel lets go when the
// process ends, so a lock file of a program that has gone is simply taken
// over), holding one owner line that names this program, its PID and,
// once it serves one, its remote-control port.
// One per process: a second one conflicts with the first as another process
// would. Its functions may be called from any thread.
class OwnerLocks {
public:
    // Locks in the per-user lock directory (see lockDirectoryPath), naming
    // program; or why there are none, worded for the user.
    [[nodiscard]] static Result<std::unique_ptr<OwnerLocks>> open(std::string program);
    // Locks in dir (see openLockDirectory).
    [[nodiscard]] static Result<std::unique_ptr<OwnerLocks>> open(const std::filesystem::path& dir,
                                                                  std::string program);

    OwnerLocks(const OwnerLocks&) = delete;
    OwnerLocks& operator=(const OwnerLocks&) = delete;
    ~OwnerLocks();

    // Takes the lock of a device's lock name (HidBackend::lockName) without
    // waiting. Asked again while held, it gives the same lock: within one
    // process a controller is opened twice and examined again.
    [[nodiscard]] LockAttempt acquire(const std::string& name);

    // Names the remote-control port (address as clients give it, e.g.
    // "127.0.0.1:5025"; empty: none) in every lock held and taken from now
    // on. The reason, worded for the user, if a lock file could not be
    // rewritten; its lock still holds.
    [[nodiscard]] std::optional<std::string> setRemoteAddress(std::string address);

    // This program as its locks name it.
    [[nodiscard]] OwnerLine owner() const;

private:
    OwnerLocks(std::filesystem::path dir, int dirFd, std::string program);

    const std::filesystem::path m_dir;
    const int m_dirFd;
    mutable std::mutex m_mutex;
    OwnerLine m_owner;
    std::map<std::string, std::weak_ptr<DeviceLock>> m_held; // by lock name
};

// The file in the lock directory that locks name: the name with every byte
// but [A-Za-z0-9._-] as %XX, and ".lock"; a name too long for one file name
// keeps its end and a hash of the whole.
[[nodiscard]] std::string lockFileName(std::string_view name);

} // namespace pelmora
