/*
 * Draws the passage from one scene to another as a function of progress. The Director calls
 * start() with the outgoing scene, advance() each frame, and start(nullptr) at the end to let that
 * scene go. visit() turns elapsed time into progress from 0 to 1 for the subclass's
 * drawProgress().
 */
#include "engine/scenes/TransitionScene.h"

#include <algorithm>

#include "engine/backend/Backend.h"
#include "engine/scenes/Director.h"

namespace tw {

// A negative duration becomes zero, which counts as finished at once and is drawn at progress 1.
TransitionScene::TransitionScene(float duration, Scene* inScene)
    : m_duration(std::max(0.0f, duration)), m_inScene(inScene) {}

void TransitionScene::start(Scene* outScene) {
    m_outScene = outScene;
    m_elapsed = 0;
}

void TransitionScene::advance(float dt) { m_elapsed += dt; }

// Summed steps can end slightly short of the duration; the margin avoids an extra frame for that.
bool TransitionScene::isFinished() const { return m_elapsed >= m_duration - 1e-6; }

void TransitionScene::visit(RenderContext& context, const AffineTransform& /*parentToWorld*/,
                            std::uint8_t /*parentOpacity*/, const Color3B& /*parentColor*/) {
    float progress = m_duration > 0 ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1;
    drawProgress(context, progress);
}

void TransitionScene::drawScene(Scene* scene, RenderContext& context,
                                const AffineTransform& transform) {
    if (scene) scene->visit(context, transform, 255, kColorWhite);
}

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    auto* transition = new TransitionMoveInR(duration, scene);
    transition->autorelease();
    return transition;
}

void TransitionMoveInR::drawProgress(RenderContext& context, float progress) {
    float width = Director::getInstance()->getWinSize().width;
    drawScene(getOutScene(), context, AffineTransform::identity());
    // Drawn second to cover the outgoing scene: at width 480 and progress 0.25 it sits 360 points
    // to the right.
    AffineTransform moved{1, 0, 0, 1, width * (1 - progress), 0};
    drawScene(getInScene(), context, moved);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, kColorBlack);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade(duration, scene, color);
    transition->autorelease();
    return transition;
}

void TransitionFade::drawProgress(RenderContext& context, float progress) {
    bool firstHalf = progress < 0.5f;
    drawScene(firstHalf ? getOutScene() : getInScene(), context, AffineTransform::identity());
    if (!context.backend) return;
    // The cover peaks where the scenes swap: progress 0.25 gives 0.5 (alpha 127), 0.5 gives 1
    // (alpha 255), and 0.75 gives 0.5 again.
    float cover = firstHalf ? progress * 2 : (1 - progress) * 2;
    RectCommand veil;
    veil.size = Director::getInstance()->getWinSize();
    veil.color = Color4B{m_color.r, m_color.g, m_color.b,
                         static_cast<std::uint8_t>(std::clamp(cover, 0.0f, 1.0f) * 255)};
    context.backend->drawRect(veil);
}

}  // namespace tw
