#pragma once

#include "Classes/view/TableAppFacts.h"

// ApplicationTableFacts gives the table screen the application object's facts: its play-mode
// flag, its copies of the dialect and piano-note settings, its own user record, and the
// device's vibration. Before an application object exists it answers as the stored settings
// and an offline table with the own player on chair 0 would.
class ApplicationTableFacts : public TableAppFacts::Source {
  public:
    // Installs the one instance as the table screen's facts.
    static void install();

    bool isNetworkGame() const override;
    bool isChinese() const override;
    bool isPower() const override;
    std::uint32_t ownUserId() const override;
    std::uint16_t ownUserChair() const override;
    std::uint8_t ownUserStatus() const override;
    void vibrate() const override;
};
