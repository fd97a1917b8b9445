// SPDX-License-Identifier: MIT
#pragma once

#include "ui/template_dialog.h"
#include "video/advanced_video_template.h"
#include "videolib/morvane_api.h"

#include <array>
#include <cstdint>

namespace pelmora {

class Prompter;

// The video skew settings dialog: the transmitter's twelve skews as
// trackbars and edits, written to the board through the video library on
// every change; "Save" keeps them, "Cancel" returns to the values found at
// the opening. Holds its own library session while open.
class AdvancedVideo : public TemplateDialog {
    Q_OBJECT

public:
    AdvancedVideo(MorvaneAPI& api, Prompter& prompter, QWidget* owner);
    ~AdvancedVideo() override;

    // Opens the session and shows the board's skews. Runs once, before the
    // window shows.
    void onInitDialog();
    int exec() override;
    // Escape and the close box: no question, no save, but the session ends.
    void reject() override;

protected:
    void onCommand(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSkewScrolled(std::size_t index);
    void onEditKillFocus(std::size_t index);
    void onLock(std::size_t slot);
    void onSave();
    void onCancel();
    void onExit();
    void WriteSkews();

    // Trackbar and edit of one skew, without a scroll notification.
    void showSkew(std::size_t index, std::uint16_t skew);
    [[nodiscard]] std::uint16_t position(std::size_t index) const;
    void setChangesPending(bool pending);
    void setSkewControlsEnabled(bool enabled);
    void saveToNvram();
    void endSession();
    void message(const char* text);

    MorvaneAPI& m_api;
    Prompter& m_prompter;
    MorvaneSession m_session;
    VideoSkews m_initialSkews{};
    std::array<int, kSkewLocks.size()> m_lockOffset{};
    bool m_sessionEnded = false;
    bool m_takingEntry = false;
};

} // namespace pelmora
