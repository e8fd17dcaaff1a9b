#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/table/HandRecord.h"
#include "Classes/table/HandVerifier.h"
#include "Classes/table/ReplayTable.h"
#include "Classes/view/TableCommandSink.h"
#include "engine/core/RefPtr.h"
#include "engine/nodes/Layer.h"

namespace tw {
class Label;
class MenuItem;
class Scene;
}  // namespace tw
class GlobalUserData;
class SparrowCardLayer;

// The replay of one kept hand on the table screen: every moment of the hand (the deal, each
// draw, discard, claim and declaration, the end) laid out as the table showed it, stepped
// forward and back or played at one, two or four moments a second. With a seed that matches
// the hand every hand is open; otherwise the own chair's view, the others opened at the end.
// The title says the fair deal check's verdict. It takes no command: a replay is watched.
class HandReplayLayer : public tw::Layer, public TableCommandSink {
  public:
    static constexpr float kSecondsPerStep = 1.0f;
    static constexpr int kMaxSpeed = 4;

    static tw::Scene* sceneWithRecord(const HandRecord& record);
    static HandReplayLayer* layerWithRecord(const HandRecord& record);
    bool initWithRecord(const HandRecord& record);
    ~HandReplayLayer() override;

    void stepForward();
    void stepBack();
    void togglePlay();
    // One, two, four moments a second, and round again.
    void nextSpeed();
    void leave();

    int step() const { return m_nStep; }
    int stepCount() const { return static_cast<int>(m_frames.size()); }
    bool isPlaying() const { return m_bPlaying; }
    int speed() const { return m_nSpeed; }
    bool isOpen() const { return m_bOpen; }
    const ReplayTable& shown() const { return m_frames[static_cast<std::size_t>(m_nStep)]; }
    const HandVerdict& verdict() const { return m_verdict; }
    SparrowCardLayer* tableLayer() const { return m_tableLayer.get(); }
    const std::string& caption() const;

    // TableCommandSink: a replay sends nothing.
    void outCard(std::uint8_t) override {}
    void operateCard(std::uint8_t, std::uint8_t) override {}
    void listenCard() override {}
    void kouCard(const std::uint8_t*, int) override {}
    bool isTrustee() const override { return false; }
    void setStusteeStatusCallback() override {}
    void backGameCallback() override { leave(); }
    std::uint16_t ownChair() const override { return m_record.wOwnChair; }
    std::vector<TableSeatedUser> seatedUsers() const override;

  private:
    void buildFrames();
    void makePlayers();
    void addScreen();
    void addControls();
    void addPanels();
    void show(int nStep);
    // The step, of how many, and the speed.
    void showProgress();
    void seatOwnUser();
    void restoreOwnUser();
    void schedulePlay();
    std::string resultText() const;

    HandRecord m_record;
    HandVerdict m_verdict;
    bool m_bOpen = false;
    std::vector<ReplayTable> m_frames;
    std::vector<tw::RefPtr<GlobalUserData>> m_players;
    // The application's own user and play mode before the replay: the table screen seats the
    // own user, so the replay takes the recorded chair's place meanwhile.
    tw::RefPtr<GlobalUserData> m_savedUser;
    bool m_bSavedNetworkGame = false;
    int m_nStep = 0;
    bool m_bPlaying = false;
    int m_nSpeed = 1;
    tw::RefPtr<SparrowCardLayer> m_tableLayer;
    tw::Label* m_captionLabel = nullptr;  // a child
    tw::Label* m_stepLabel = nullptr;     // a child
    tw::MenuItem* m_playItem = nullptr;   // a child of the controls
    tw::MenuItem* m_pauseItem = nullptr;  // a child of the controls
    std::string m_caption;
};
