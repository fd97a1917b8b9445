// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "regedit/register_editor_template.h"
#include "ui/template_dialog.h"

class QComboBox;
class QLineEdit;

namespace pelmora {

class Prompter;
class RegisterEditorOwner;

// The byte-level editor of one chip's rows: builds an image in the To Be
// Written column ("Set", factory defaults), sends it whole ("Transfer") and
// shows what the chip reads back ("Read Array"), each column with its
// checksum. The receiver's and transmitter's editors differ only in their
// variant. Opening shows the owner's image and readout, then loads the
// generation II defaults; the current value keeps the owner's byte 0 until
// the selection changes or "Set" is used.
class RegisterEditor : public TemplateDialog {
    Q_OBJECT

public:
    RegisterEditor(const RegisterEditorVariant& variant, RegisterEditorOwner& owner,
                   const SendImage& toBeWritten, const RowImage& readout, Prompter& prompter,
                   QWidget* parent = nullptr);

    // Rows read from the chip while the editor is open.
    void ShowReadout(const RowImage& image);
    // Replaces the whole To Be Written image; sends nothing.
    void LoadDefaults(const SendImage& image);

    [[nodiscard]] ChipType chipType() const { return m_variant.chip; }
    [[nodiscard]] const SendImage& toBeWritten() const { return m_toBeWritten; }

protected:
    void onCommand(int id) override;
    void onListActivated(int id, int index) override;

private:
    void ShowToBeWritten();
    void ShowCurrentValue();
    void showNewBinary();
    void set();
    void setText(int id, const std::string& text);
    [[nodiscard]] int selectedRow() const;

    const RegisterEditorVariant& m_variant;
    RegisterEditorOwner& m_owner;
    Prompter& m_prompter;
    SendImage m_toBeWritten;
    QComboBox* m_selector;
    QLineEdit* m_newHexText;
};

} // namespace pelmora
