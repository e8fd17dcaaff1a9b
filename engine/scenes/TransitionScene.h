#pragma once

#include "engine/core/RefPtr.h"
#include "engine/nodes/Scene.h"

namespace tw {

// A scene that shows the change from the outgoing scene to the incoming one over a duration;
// when it has played, the Director shows the incoming scene. The incoming scene enters the
// stage when the transition starts, the outgoing one leaves when it ends.
class TransitionScene : public Scene {
  public:
    float getDuration() const { return m_duration; }
    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    // Called by the Director when the transition starts.
    void start(Scene* outScene);
    double getElapsed() const { return m_elapsed; }
    bool isFinished() const;
    // Advances the transition's own clock.
    void advance(float dt);

    void visit(RenderContext& context, const AffineTransform& parentToWorld,
               std::uint8_t parentOpacity, const Color3B& parentColor) override;

  protected:
    TransitionScene(float duration, Scene* inScene);
    // Draws both scenes at progress 0..1.
    virtual void drawProgress(RenderContext& context, float progress) = 0;
    void drawScene(Scene* scene, RenderContext& context, const AffineTransform& transform);

  private:
    float m_duration;
    double m_elapsed = 0;
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
};

// The incoming scene slides in from the right over the outgoing one.
class TransitionMoveInR : public TransitionScene {
  public:
    static TransitionMoveInR* create(float duration, Scene* scene);

  protected:
    using TransitionScene::TransitionScene;
    void drawProgress(RenderContext& context, float progress) override;
};

// The outgoing scene fades to a colour (black by default) in the first half, the incoming
// scene fades in from it in the second.
class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

  protected:
    TransitionFade(float duration, Scene* scene, const Color3B& color)
        : TransitionScene(duration, scene), m_color(color) {}
    void drawProgress(RenderContext& context, float progress) override;

  private:
    Color3B m_color;
};

}  // namespace tw
