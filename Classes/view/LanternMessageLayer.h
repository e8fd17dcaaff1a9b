#pragma once

#include <deque>
#include <string>

#include "engine/nodes/Layer.h"

// LanternMessageLayer is the marquee strip of the online table: room messages and chat of
// other tables scroll through it from right to left at a constant speed, one after the other.
// Long texts are cut into pieces of at most 160 bytes; a gift notice ("Gift:" and a digit)
// shows the gift's name. It is visible only while a text scrolls.
class LanternMessageLayer : public tw::Layer {
  public:
    static constexpr std::size_t kPieceBytes = 160;
    static constexpr float kStripWidth = 230;
    static constexpr float kStripHeight = 30;
    static constexpr float kPause = 0.5f;
    static constexpr int kTagText = 100;

    static LanternMessageLayer* node();
    bool init();

    void addMessage(const std::string& text);
    void showMessage();
    void callbackMethod();
    // Replaces every `from` in `text` by `to`; the number of replacements.
    static int replace_all(std::string& text, const std::string& from, const std::string& to);
    // A text with its gift notice ("Gift:" and one character) replaced by the gift's name.
    static std::string withGiftName(const std::string& text);

    const std::deque<std::string>& queue() const { return m_queue; }

    void visit(tw::RenderContext& context, const tw::AffineTransform& parentToWorld,
               std::uint8_t parentOpacity, const tw::Color3B& parentColor) override;

  private:
    void queueMessage(const std::string& piece);

    std::deque<std::string> m_queue;
};
