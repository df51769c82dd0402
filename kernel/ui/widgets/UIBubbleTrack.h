#pragma once

#include "engine/animation/Timeline.h"
#include "kernel/ui/widgets/UIScreenWidgets.h"

namespace Orvane
{

/// Shows a text of the language table in the speech bubble bound to its track: the bubble grows to full size
/// in its first 0.2 seconds, stays so, and shrinks to nothing in its last 0.2 seconds, following its owner
/// on the screen.
class UIBubblePlayable final : public Engine::ClipBehaviour
{
public:
    std::string contentKey;

    void OnBehaviourPlay(const Engine::ClipPlayable& playable) override;
    void OnBehaviourPause(const Engine::ClipPlayable& playable) override;
    void ProcessFrame(const Engine::ClipPlayable& playable, Engine::Ref<Engine::Object> binding) override;

    /// The bubble's scale at a moment of a clip of that length.
    static float ScaleAt(double time, double duration);

private:
    bool m_ClipPlayed = false;
    double m_Duration = 0.0;
    Engine::Ref<UIBubbleDialog> m_UI;

    ORVANE_TYPE(UIBubblePlayable, void, contentKey)
};

/// A clip of the speech-bubble track: a copy of its template plays it.
class UIBubbleClip final : public Engine::ClipAsset
{
public:
    UIBubblePlayable templatePlayable;

    std::shared_ptr<Engine::ClipBehaviour> CreateBehaviour() const override
    {
        return std::make_shared<UIBubblePlayable>(templatePlayable);
    }

    ORVANE_TYPE(UIBubbleClip, Engine::ClipAsset, templatePlayable)
};

} // namespace Orvane
