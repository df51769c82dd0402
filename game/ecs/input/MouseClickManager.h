#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "kernel/Kernel.h"

#include <cstdint>

namespace Orvane
{

/// Where managed code aims: at the pointer, or in rocker mode at the screen point of an on-screen joystick.
class MouseClickManager
{
public:
    /// The last recorded click.
    struct ClickData
    {
        std::uint32_t uniqueID = 0;
        Entity entity;
        Vector3 position{0.0f};
        Vector3 normal{0.0f};

        static const ClickData Null;

        bool ExistTarget() const { return static_cast<bool>(entity); }
        bool operator==(const ClickData&) const = default;
        std::int32_t Hash() const;
    };

    MouseClickManager() = delete;

    static void Initialize() { RockerOff(); }
    static void Exit() {}

    static void RockerOn();
    static void RockerOff();
    static bool IsRocker();
    static void UpdateRockerScreenPosition(const Vector3& screenPos);

    /// Hands out the recorded click once: true when it was not `ClickData::Null`.
    static bool LastClickData(ClickData& data);

    /// The pointer while the primary button is held and in the frame of its release.
    static bool GetClickScreenPosition(Vector3& screenPos);
};

} // namespace Orvane

template <>
struct std::hash<Orvane::MouseClickManager::ClickData>
{
    std::size_t operator()(const Orvane::MouseClickManager::ClickData& data) const noexcept
    {
        return static_cast<std::uint32_t>(data.Hash());
    }
};
