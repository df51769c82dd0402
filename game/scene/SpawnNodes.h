#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/draw/systems/AnimUnitManager.h"

#include <map>

namespace Orvane
{

namespace Engine
{
class Transform;
}

/// The eight marker points around the edge of the view, by direction. Main thread only.
class SpawnNodeManager
{
public:
    using Direction = AnimUnitManager::Direction;

    SpawnNodeManager() = delete;

    static void Initialize() {}
    static void Exit() { ms_Nodes.clear(); }

    /// Keeps the first node of a direction; a second is refused with an error.
    static void RegisterNode(Direction direction, Engine::Ref<Engine::Transform> node);
    static void UnregisterNode(Direction direction);
    /// Unregisters the direction only while `node` is the one registered for it.
    static void UnregisterNode(Direction direction, const Engine::Transform* node);

    static bool FindNode(Direction direction, Engine::Ref<Engine::Transform>& node);
    static bool FindPosition(Direction direction, Engine::Vector3& position);

    static void RegisterY(float y) { ms_Y = y; }
    static void RegisterZ(float z) { ms_Z = z; }
    static float GetY() { return ms_Y; }
    static float GetZ() { return ms_Z; }

    /// Where a node of that direction stands for origin `origin` and offset `offset`; false for an unknown
    /// direction.
    static bool Place(Direction direction, const Engine::Vector3& origin, const Engine::Vector2& offset,
                      Engine::Vector3& position);

private:
    static inline float ms_Y = 2.0f;
    static inline float ms_Z = 0.0f;
    static inline std::map<Direction, Engine::Ref<Engine::Transform>> ms_Nodes;
};

/// A marker point that registers under its direction and keeps its distance as the camera size changes.
class SpawnNode final : public Engine::Component
{
public:
    SpawnNodeManager::Direction m_Direction = SpawnNodeManager::Direction::Right;

    /// Moves the node to its place for orthographic size `oSize`, from the origin it was created at.
    void ChangeOSize(float oSize);

private:
    void OnCreate() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Vector3 m_Origin{0.0f};

    ORVANE_TYPE(SpawnNode, Engine::Component, m_Direction)
};

/// Sets the two shared heights of the spawn nodes from its own place.
class SpawnNodeAxis final : public Engine::Component
{
public:
    float m_OffsetY = 0.0f;
    float m_OffsetZ = 0.0f;

private:
    void OnCreate() override;

    ORVANE_TYPE(SpawnNodeAxis, Engine::Component, m_OffsetY, m_OffsetZ)
};

} // namespace Orvane
