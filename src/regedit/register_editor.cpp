// SPDX-License-Identifier: MIT
#include "regedit/register_editor.h"

#include "base/change_observer.h"
#include "chip/register_image.h"
#include "regedit/register_editor_owner.h"
#include "ui/prompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace pelmora {
namespace {

namespace id = regedit_id;

// Value cells stand out from the labels around them.
void frameValueCells(TemplateDialog& dialog, const DialogTemplate& layout)
{
    // The template list drives the loop, so a value cell added to the layout is framed without a
    // change here.
    for (const ControlSpec& entry : layout.controls) {
        // Plain labels carry id -1 and stay flat; edits, buttons and lists are other kinds. What
        // remains is static text with an id of its own, such as the readout cells.
        if (entry.kind != ControlKind::StaticText || entry.id == -1)
            continue;
        auto* cell = dialog.control<QLabel>(entry.id);
        cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        cell->setAlignment(Qt::AlignCenter);
    }
}

} // namespace

// The base class builds the controls from the template first, so the selector and the hex field
// can be looked up in the initializers. The image is copied, while the variant, owner and prompter
// are held by reference and must outlive the editor.
RegisterEditor::RegisterEditor(const RegisterEditorVariant& variant, RegisterEditorOwner& owner,
                               const SendImage& toBeWritten, const RowImage& readout, Prompter& prompter,
                               QWidget* parent)
    : TemplateDialog(registerEditorTemplate(variant), parent), m_variant(variant), m_owner(owner),
      m_prompter(prompter), m_toBeWritten(toBeWritten), m_selector(control<QComboBox>(variant.selectorId)),
      m_newHexText(control<QLineEdit>(id::kNewHexValue))
{
    frameValueCells(*this, registerEditorTemplate(variant));
    m_newHexText->setAlignment(Qt::AlignCenter);
    // Every change, typed or set by "Set", updates the binary form.
    connect(m_newHexText, &QLineEdit::textChanged, this, [this] { showNewBinary(); });

    // Entries go in by row order, so the list index is also the index into the image.
    for (std::size_t row = 0; row < kRowCount; ++row)
        m_selector->addItem(QString("BYTE %1").arg(row));
    // An empty combo box has index -1, which ShowCurrentValue would use as an array index; the
    // rows must be in place and one selected before it runs.
    m_selector->setCurrentIndex(0);
    ShowCurrentValue();
    ShowToBeWritten();
    ShowReadout(readout);
    LoadDefaults(factoryDefaults(variant.chip, BoardGeneration::Gen2));
}

// The readout is only displayed, not kept, and the image to be sent is untouched. It has 16 rows,
// one more than the image.
void RegisterEditor::ShowReadout(const RowImage& image)
{
    for (std::size_t row = 0; row < image.size(); ++row)
        setText(id::readoutCell(row), formatRegisterByte(image[row]));
    setText(id::kReadoutChecksum, formatChecksum(RowChecksum(image)));
}

void RegisterEditor::LoadDefaults(const SendImage& image)
{
    m_toBeWritten = image;
    // The current value labels are not redrawn here, so after a defaults button they keep the old
    // byte until the next selection or "Set".
    ShowToBeWritten();
}

void RegisterEditor::ShowToBeWritten()
{
    for (std::size_t row = 0; row < m_toBeWritten.size(); ++row)
        setText(id::toBeWrittenCell(row), formatRegisterByte(m_toBeWritten[row]));
    setText(id::kToBeWrittenChecksum, formatChecksum(RowChecksum(m_toBeWritten)));
}

void RegisterEditor::ShowCurrentValue()
{
    const std::uint8_t value = m_toBeWritten[static_cast<std::size_t>(selectedRow())];
    setText(id::kCurrentValue, formatRegisterByte(value));
    setText(id::kCurrentBinary, FormatBinary(value));
}

void RegisterEditor::showNewBinary()
{
    // A text that is no value yet leaves the last binary form standing.
    if (const auto value = parseHexByte(padHexText(m_newHexText->text().toStdU16String())))
        setText(id::kNewBinary, FormatBinary(*value));
}

void RegisterEditor::set()
{
    const std::u16string text = m_newHexText->text().toStdU16String();
    const std::u16string padded = padHexText(text);
    // Writing the padded text back fires textChanged, so the new binary label follows before the
    // value is stored.
    if (padded != text)
        m_newHexText->setText(QString::fromStdU16String(padded));
    const auto value = parseHexByte(padded);
    // A rejected text returns before the image is touched.
    if (!value) {
        m_prompter.ask(this, QStringLiteral("Please enter a value 2-digit hex value"), PromptButtons::Ok);
        return;
    }
    // The store comes before both redraws because they read the byte back from the image.
    m_toBeWritten[static_cast<std::size_t>(selectedRow())] = *value;
    ShowCurrentValue();
    ShowToBeWritten();
}

void RegisterEditor::onCommand(int command)
{
    switch (command) {
    case id::kSet:
        set();
        break;
    case id::kGen2Defaults:
        LoadDefaults(factoryDefaults(m_variant.chip, BoardGeneration::Gen2));
        break;
    case id::kGen3Defaults:
        LoadDefaults(factoryDefaults(m_variant.chip, BoardGeneration::Gen3));
        break;
    case id::kTransfer: {
        // The braces keep this object alive through the send, so the change source is Editor for
        // as long as SendChipRows runs.
        const ScopedChangeSource source(ChangeSource::Editor);
        m_owner.SendChipRows(m_toBeWritten);
        break;
    }
    case id::kReadArray:
        m_owner.ReadChipRows();
        break;
    default:
        TemplateDialog::onCommand(command);
    }
}

void RegisterEditor::onListActivated(int list, int)
{
    // The index argument is ignored since ShowCurrentValue asks the selector itself.
    if (list == m_variant.selectorId)
        ShowCurrentValue();
}

void RegisterEditor::setText(int cell, const std::string& text)
{
    control<QLabel>(cell)->setText(QString::fromStdString(text));
}

int RegisterEditor::selectedRow() const
{
    // The list always has one of its 15 entries selected.
    return m_selector->currentIndex();
}

} // namespace pelmora
