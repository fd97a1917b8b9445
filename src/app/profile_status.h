// SPDX-License-Identifier: MIT
#pragma once

#include "panel/profile_files.h"
#include "status_line.h"

namespace pelmora {

// The profile menus' words on the status line: problems as warnings, a
// profile that loaded as a note.
class ProfileStatus final : public ProfileMessages {
public:
    explicit ProfileStatus(StatusLine& line) : m_line(line) {}

    void show(const std::string& text) override { m_line.show(text); }
    void loaded(const std::string& text) override { m_line.note(text); }

private:
    StatusLine& m_line;
};

} // namespace pelmora
