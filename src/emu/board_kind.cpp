// SPDX-License-Identifier: MIT
#include "emu/board_kind.h"

#include "emu/name_table.h"

#include <array>

namespace pelmora::emu {

namespace {

// Ties each board kind to its text name; both lookups below search this one table, so a new kind
// needs only one entry to work in both directions.
constexpr std::array<Named<BoardKind>, 4> kNames{{
    {"rx", BoardKind::Receiver},
    {"tx", BoardKind::Transmitter},
    {"other", BoardKind::Other},
    {"unknown", BoardKind::Unknown},
}};

} // namespace

std::string_view boardKindName(BoardKind kind)
{
    return nameOf<BoardKind>(kNames, kind);
}

std::optional<BoardKind> boardKindNamed(std::string_view name)
{
    return valueNamed<BoardKind>(kNames, name);
}

} // namespace pelmora::emu
