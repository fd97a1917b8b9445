// SPDX-License-Identifier: MIT
#include "rx/agc_debug.h"

#include <QLabel>

#include <array>

namespace pelmora {

namespace {

// Builds the AGC debug dialog as a template and fills it from the AgcStore. The template gives
// each table cell an id computed from its row and column, and RowRefresh() uses the same formula
// to find the cells again, so the two must change together. The constructor fills every row and
// then registers the window as the store's view; from then on agcUpdated() refreshes one row or
// just the state fields. The destructor unregisters it, so the store must outlive the window.
constexpr int kHeaderY = 76;
constexpr int kFirstRowY = 88;
constexpr int kRowPitch = 10;
constexpr std::array<int, agcDebug::kColumns> kColumnX{14, 86, 158, 230};

DialogTemplate agcTemplate()
{
    using K = ControlKind;
    DialogTemplate dialog{151, "AGC Debug", 316, 258, false, true, true, {}};
    dialog.name = QStringLiteral("agc-debug");
    auto& c = dialog.controls;
    c.push_back({TemplateDialog::kCommandCancel, K::PushButton, "Close", 259, 7, 50, 14});

    struct StateField {
        const char* label;
        int id;
        int y;
        int h; // the first two show in a large font
    };
    constexpr StateField kStateFields[] = {
        {"AGC State:", agcDebug::kStateText, 7, 24},
        {"Current Atten:", agcDebug::kAttenText, 33, 24},
        {"Sampling:", agcDebug::kSamplingText, 61, 8},
    };
    for (const StateField& field : kStateFields) {
        // Centres the 8-unit label on its value field: for y 7 and height 24 it lands at 7 + 8 =
        // 15, while a field 8 high keeps its own y.
        const int labelY = field.y + (field.h - 8) / 2;
        c.push_back({-1, K::StaticText, field.label, 7, labelY, 56, 8, ControlFlag::AlignRight});
        ControlSpec text{field.id, K::StaticText, "agcstate", 68, field.y, 180, field.h};
        // The label drops the trailing colon, so "AGC State:" becomes "AGC State".
        text.label = QString::fromLatin1(field.label).chopped(1);
        c.push_back(text);
    }

    constexpr std::array<const char*, agcDebug::kColumns> kHeaders{"Atten Index", "Sample Size", "Duration",
                                                                   "RSSI"};
    for (int column = 0; column < agcDebug::kColumns; ++column)
        c.push_back({-1, K::StaticText, kHeaders[column], kColumnX[column], kHeaderY, 64, 8,
                     ControlFlag::AlignCenter});
    for (int row = 0; row < static_cast<int>(AgcStore::kIndexCount); ++row) {
        for (int column = 0; column < agcDebug::kColumns; ++column) {
            // Ids run row by row: row 2, column 3 is 1210 + 4 * 2 + 3 = 1221.
            ControlSpec cell{agcDebug::kFirstCell + agcDebug::kColumns * row + column,
                             K::StaticText,
                             "Static",
                             kColumnX[column],
                             kFirstRowY + kRowPitch * row,
                             64,
                             8,
                             ControlFlag::AlignCenter};
            // Tells otherwise identical cells apart, for example "Sample Size, row 4".
            cell.label = QStringLiteral("%1, row %2").arg(QString::fromLatin1(kHeaders[column])).arg(row);
            c.push_back(cell);
        }
    }
    return dialog;
}

} // namespace

agcDebug::agcDebug(AgcStore& store, QWidget* owner) : TemplateDialog(agcTemplate(), owner), m_store(store)
{
    QFont large(QStringLiteral("Arial Black"), 20);
    large.setWeight(QFont::Black); // where Arial Black is missing, the stand-in is as heavy
    for (const int id : {kStateText, kAttenText})
        setControlFont(id, large);
    for (std::size_t row = 0; row < AgcStore::kIndexCount; ++row)
        RowRefresh(row);
    // Registered last, when all controls exist and hold their first values.
    m_store.setView(this);
}

agcDebug::~agcDebug()
{
    // Clears the store's pointer, which would otherwise dangle after the window closes.
    m_store.setView(nullptr);
}

void agcDebug::agcUpdated(std::optional<std::size_t> row)
{
    // A row update refreshes the state fields too, through RowRefresh(); without a row only those
    // fields change.
    if (row)
        RowRefresh(*row);
    else
        refreshStateFields();
}

void agcDebug::RowRefresh(std::size_t row)
{
    const AgcSample& sample = m_store.sample(row);
    const int first = kFirstCell + kColumns * static_cast<int>(row);
    const std::array<int, kColumns> values{static_cast<int>(row), sample.sampleSize, sample.duration,
                                           sample.rssi};
    for (int column = 0; column < kColumns; ++column)
        setText(first + column, QString::number(values[column]));
    refreshStateFields();
}

void agcDebug::refreshStateFields()
{
    setText(kStateText, QString::fromStdString(agcStateName(m_store.agcState())));
    // Attenuation and sampling show as upper-case hex without a prefix, so 26 reads "1A"; the
    // table cells are decimal.
    setText(kAttenText, QString::number(m_store.currentAtten(), 16).toUpper());
    setText(kSamplingText, QString::number(m_store.sampling(), 16).toUpper());
}

void agcDebug::setText(int id, const QString& text)
{
    control<QLabel>(id)->setText(text);
}

} // namespace pelmora
