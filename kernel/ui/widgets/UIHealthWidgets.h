#pragma once

#include "engine/base/Enum.h"
#include "engine/base/OrderedMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/widgets/HealthAdjustType.h"

namespace Orvane
{

/// A bar over an entity in the world interface: current health against the limit. It can roll its number
/// towards a new value and glide to a new place.
class UIHealthBar final : public Engine::Component
{
public:
    struct Parameter
    {
        int current = 0;
        int limit = 0;
        /// In world coordinates.
        Engine::Vector3 position{};
    };

    /// The caller activates the object.
    void Load(std::uint32_t /*uniqueID*/) {}
    /// Back to a full bar of 1 / 1, for the next entity.
    void UnLoad();

    /// A limit above 0 replaces the limit. With rolling a negative current is ignored.
    void SyncNumber(int current, int limit);
    void SyncPosition(Engine::Vector3 position);
    void Synchronize(const Parameter& parameter);

    void SetNumber(int number);
    void ResetNumber() { SetNumber(m_Limit); }
    void ScrollingNumber(int number);
    void SetLimit(int limit);
    void SetTime(float time);
    void SetBackground(const std::string& name);

    int Current() const { return m_Current; }
    int Limit() const { return m_Limit; }

private:
    static constexpr float mc_DefaultScrollTime = 0.1f;
    static constexpr float mc_ArriveDistance = 0.001f;

    void OnCreate() override;
    void OnUpdate() override;
    void Refresh();

    bool m_Scroll = false;
    bool m_Smooth = false;
    float m_ScrollTime = 1.0f;
    float m_SmoothSpeed = 10.0f;
    Engine::Ref<Engine::Image> m_Background;
    Engine::Ref<Engine::Image> m_Image;
    Engine::Ref<Engine::Slider> m_Slider;
    int m_Current = 1;
    int m_Real = 1;
    int m_Limit = 1;
    float m_Cumulative = 0.0f;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Vector3 m_TargetPos{};

    ORVANE_TYPE(UIHealthBar, Engine::Component, m_Scroll, m_Smooth, m_ScrollTime, m_SmoothSpeed, m_Background,
                m_Image, m_Slider, m_Transform)
};

/// A number that pops up at an entity when its health changes, rises, grows and fades. Its template has one
/// child with a text for each adjust type, named after it.
class UIHealthFigure final : public Engine::Component
{
public:
    class Node
    {
    public:
        Node(HealthAdjustType type, Engine::Ref<Engine::Transform> node);

        HealthAdjustType m_Type;
        Engine::Ref<Engine::Transform> m_Node;
        Engine::Ref<Engine::TextLabel> m_Text;
    };

    /// Starts the figure at a world position. Another adjust type, or a template without its child, shows
    /// nothing.
    void SyncData(Engine::Vector3 position, HealthAdjustType adjustType, int figure);

    float Age() const { return m_Time; }
    const Node* NodeOf(HealthAdjustType type) const { return m_Nodes.TryGet(type); }

private:
    static constexpr float mc_DefaultDuration = 0.8f;

    void OnCreate() override;
    void OnUpdate() override;
    Engine::Color ColorOf(HealthAdjustType type) const;

    float m_Duration = mc_DefaultDuration;
    float m_FadeTime = 0.0f;
    float m_Speed = 1.0f;
    float m_Height = 1.5f;
    float m_OffsetX = 2.5f;
    Engine::Color m_ColorDamage{255.0f / 255.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    Engine::Color m_ColorCritDamage{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color m_ColorHeal{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Color m_ColorCritHeal{0.0f, 1.0f, 0.0f, 1.0f};
    Engine::Vector3 m_SrcScale{0.1f, 0.1f, 1.0f};
    Engine::Vector3 m_DestScale{1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::Transform> m_Transform;
    HealthAdjustType m_AdjustType = HealthAdjustType::Damage;
    int m_Figure = 0;
    float m_Time = 0.0f;
    Engine::Vector3 m_SrcPos{};
    Engine::Vector3 m_DestPos{};
    Engine::OrderedMap<HealthAdjustType, Node> m_Nodes;

    ORVANE_TYPE(UIHealthFigure, Engine::Component, m_Duration, m_Speed, m_Height, m_OffsetX, m_ColorDamage,
                m_ColorCritDamage, m_ColorHeal, m_ColorCritHeal, m_SrcScale, m_DestScale, m_Transform)
};

} // namespace Orvane
