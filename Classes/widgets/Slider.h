#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Layer.h"

namespace tw {
class Sprite;
class Touch;
}  // namespace tw

// A horizontal slider: a track picture and a knob picture centred on the slider's position.
// The value runs from minValue at the track's left end to maxValue at its right end; every
// change, by SetValue or by a touch, calls the listener with the slider. It takes single
// touches at priority 0 inside its touch area, the rectangle trackWidth x 45 centred on it.
// A new slider is disabled (touches and SetValue ignored) with the range 0 to 100.
class Slider : public tw::Layer {
  public:
    using Listener = std::function<void(Slider*)>;

    static constexpr int kTouchPriority = 0;
    static constexpr float kTouchHeight = 45;

    // None when either picture is missing.
    static Slider* SliderWithFiles(const std::string& trackFile, const std::string& knobFile,
                                   Listener listener);
    static Slider* SliderWithSprites(tw::Sprite* track, tw::Sprite* knob, Listener listener);

    bool InitWithFiles(const std::string& trackFile, const std::string& knobFile,
                       Listener listener);
    bool InitWithSprites(tw::Sprite* track, tw::Sprite* knob, Listener listener);

    void SetValue(float value);
    float GetValue() const { return m_fValue; }
    void SetMinValue(float value) { m_fMinValue = value; }
    void SetMaxValue(float value) { m_fMaxValue = value; }
    float GetMinValue() const { return m_fMinValue; }
    float GetMaxValue() const { return m_fMaxValue; }
    void SetHorizontalPadding(float padding);
    void SetTrackTouchOutsideContent(bool enabled) { m_bTrackTouchOutside = enabled; }
    void SetEvaluateFirstTouch(bool enabled) { m_bEvaluateFirstTouch = enabled; }
    void SetEnabled(bool enabled) { m_bIsEnabled = enabled; }
    bool IsEnabled() const { return m_bIsEnabled; }
    bool IsTracking() const { return m_bIsTracking; }
    float GetTrackWidth() const { return m_fTrackWidth; }
    tw::Sprite* GetKnob() const { return m_pKnob; }

    // Moves the knob to x (slider coordinates, clamped to the track) and sets the value there.
    void setValueByX(float x);
    // Whether p (slider coordinates) lies in the touch area.
    bool containsPoint(const tw::Point& p) const;
    // Whether p (slider coordinates) is horizontally within half a knob width of its centre.
    bool knobTouched(const tw::Point& p) const;
    // The touch in slider coordinates.
    tw::Point getTouchPoint(const tw::Touch* touch) const;

    void registerWithTouchDispatcher() override;
    bool touchBegan(tw::Touch* touch) override;
    void touchMoved(tw::Touch* touch) override;
    void touchEnded(tw::Touch* touch) override;
    void touchCancelled(tw::Touch* touch) override;

  private:
    float valueForX(float x) const;
    float xForValue(float value) const;
    void notify();

    Listener m_listener;
    tw::Sprite* m_pTrack = nullptr;  // a child
    tw::Sprite* m_pKnob = nullptr;   // a child
    float m_fTrackWidth = 0;
    float m_fTouchHeight = kTouchHeight;
    float m_fMinValue = 0;
    float m_fMaxValue = 100;
    float m_fValue = 0;
    bool m_bIsEnabled = false;
    bool m_bTrackTouchOutside = false;
    bool m_bEvaluateFirstTouch = false;
    bool m_bIsTracking = false;
};
