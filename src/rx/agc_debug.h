// SPDX-License-Identifier: MIT
#pragma once

#include "chip/agc_store.h"
#include "ui/template_dialog.h"

namespace pelmora {

// The AGC debug window, dialog 151: the AGC state, the current attenuation
// and one measurement per attenuation index, refreshed row by row as the
// poll's records reach the store. Runs modally from the receiver panel;
// while it exists the store knows it as its window.
class agcDebug : public TemplateDialog, private AgcView {
    Q_OBJECT

public:
    static constexpr int kStateText = 1208;
    static constexpr int kAttenText = 1209;
    static constexpr int kSamplingText = 1275;
    // Row i, column c (index, sample size, duration, RSSI) is 1210 + 4i + c.
    static constexpr int kFirstCell = 1210;
    static constexpr int kColumns = 4;

    agcDebug(AgcStore& store, QWidget* owner);
    ~agcDebug() override;

private:
    void agcUpdated(std::optional<std::size_t> row) override;
    void RowRefresh(std::size_t row);
    void refreshStateFields();
    void setText(int id, const QString& text);

    AgcStore& m_store;
};

} // namespace pelmora
