// SPDX-License-Identifier: MIT
#include "chip/chip_fields.h"

#include "chip/rx_register_fields.h"
#include "chip/tx_register_fields.h"

namespace pelmora {
namespace {

// Gives access by name and by row to either chip's field table, building normal-operation rows by
// loading a zeroed field block and packing it.
template <class Fields> SendImage normalOpImage(FieldTable<Fields> table)
{
    Fields fields{};
    loadNormalOp(table, fields);
    return packFields(table, fields);
}

} // namespace

// Each list is built once, on the first call, and the returned reference stays valid while the
// program runs.
const std::vector<NamedField>& chipFields(ChipType chip)
{
    static const std::vector<NamedField> rx = namedFields(rxFieldTable());
    static const std::vector<NamedField> tx = namedFields(txFieldTable());
    return chip == eCT_RX ? rx : tx;
}

SendImage normalOpRows(ChipType chip)
{
    return chip == eCT_RX ? normalOpImage(rxFieldTable()) : normalOpImage(txFieldTable());
}

std::string_view chipName(ChipType chip)
{
    return chip == eCT_RX ? "receiver" : "transmitter";
}

} // namespace pelmora
