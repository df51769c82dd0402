#pragma once

#include "game/data/MapObjectTables.h"
#include "game/flocking/BoidSystem.h"
#include "game/ground/SystemGroups.h"

#include "engine/content/Handle.h"
#include "engine/ecs/System.h"
#include "engine/math/Random.h"

#include <vector>

namespace Orvane
{

/// A school of fish that swims on the graphics device. Its fish are no entities: they are the records of
/// the flocking engine's buffer, which the kernel moves each frame and the fish material draws, one
/// instance for each record, without reading them back. Main thread only.
class FishSchool
{
public:
    /// Axis of the plane that a school of that movement axis swims in; a free school swims in x-y.
    static Engine::Vector3 PlaneNormal(BoidMovementAxis axis);
    /// The point (a, b) of that plane.
    static Engine::Vector3 OnPlane(BoidMovementAxis axis, float a, float b);

    /// Sets up `count` fish of the row's kind, scattered over a disc of the row's radius about `centre`,
    /// each with a speed drawn from `moveSpeed` and `turnSpeed` (minimum, maximum). The material gets the
    /// plane; the school is drawn `lift` off it. False, with the reason logged, when the count is below 1
    /// or the shader or the material is missing.
    bool Start(const BoidSOData& row, int count, const Engine::Vector3& centre, float lift,
               const Engine::Vector2& moveSpeed, const Engine::Vector2& turnSpeed,
               Engine::Ref<Engine::ComputeShader> shader, Engine::Ref<Engine::Material> material,
               std::uint32_t seed);

    bool Started() const { return m_Element.Initialized(); }
    int Count() const { return m_Element.CurrentCellCount(); }

    /// The fish keep out of a sphere about `position` from the next refresh of the school's areas on.
    void Avoid(const Engine::Vector3& position, float radius);

    /// One step of `deltaTime` towards `target`; true when the kernel ran.
    bool Tick(float deltaTime, const Engine::Vector3& target);

    /// Issues this frame's draw of every fish, straight from the buffer.
    void Draw() const;

    /// The fish as the device holds them; waits for it.
    const std::vector<FishData>& ReadBack() { return m_Element.GetData(); }

    /// Ends the school and gives its buffers back; it can be started again.
    void Exit();

private:
    BoidSystem::BoidElement m_Element;
    BoidMovementAxis m_Axis = BoidMovementAxis::XY;
    Engine::Ref<Engine::Material> m_Material;
    /// One matrix for each fish, all the same: the lift off the plane.
    std::vector<Engine::Matrix4> m_Instances;
    std::vector<CellComponent> m_Cells;
    std::vector<SpeedComponent> m_Speeds;
    std::vector<Engine::Vector3> m_Positions;
    std::vector<Engine::Quaternion> m_Rotations;
};

/// Swims the field's school on the graphics device: loads the kernel and the fish material, starts the
/// school once both are there, gives it a new goal every few seconds, keeps it clear of the player and
/// draws it. A device that runs no compute shaders has no such school.
class FieldSchoolSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    static constexpr int mc_Fish = 240;
    /// Seconds between two new goals.
    static constexpr float mc_Retarget = 5.0f;
    /// How far the fish keep from the player.
    static constexpr float mc_PlayerClearance = 1.2f;

    /// Creates the school's system, and the device's flocking system beside it; again does nothing.
    static void Start();

private:
    enum class Phase
    {
        Loading,
        Swimming,
        Off,
    };

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    /// The kernel and the material as they arrive; the loads' callbacks share it, so that they may come
    /// after the system has gone.
    struct Loads
    {
        int pending = 2;
        bool failed = false;
        /// Set once the system is done with them: what arrives later is given back at once.
        bool ended = false;
        Engine::Ref<Engine::ComputeShader> shader;
        Engine::Ref<Engine::Material> material;
        Engine::AssetHandle<Engine::ComputeShader> shaderHandle;
        Engine::AssetHandle<Engine::Material> materialHandle;

        void Release();
    };

    void Load();
    void Begin();
    void Stop(std::string_view reason);
    Engine::Vector3 NextGoal();

    Phase m_Phase = Phase::Loading;
    std::shared_ptr<Loads> m_Loads;
    FishSchool m_School;
    BoidMovementAxis m_Axis = BoidMovementAxis::XY;
    Engine::Vector3 m_Goal{0.0f};
    float m_Clock = 0.0f;
    Engine::Xorshift m_Random{0x5c400fu};
};

} // namespace Orvane
