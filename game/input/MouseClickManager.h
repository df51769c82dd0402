#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "game/core/access/EntityCommonSystem.h"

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
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 normal{0.0f};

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
    static void UpdateRockerScreenPosition(const Engine::Vector3& screenPos);

    /// Hands out the recorded click once: true when it was not `ClickData::Null`.
    static bool LastClickData(ClickData& data);

    /// While in rocker mode, the primary button is held, or in the frame of its release: the click query
    /// and true, also when nothing was hit. Otherwise `ClickData::Null` and false.
    template <class T>
    static bool GetClickData(ClickData& data)
    {
        if (!IsRocker() && !IsPointing())
        {
            data = ClickData::Null;
            return false;
        }
        QueryData<T>(data);
        return true;
    }

    /// The entity with `T` that the click ray meets within 400 units, with its unique id.
    template <class T>
    static void QueryData(ClickData& data)
    {
        const Engine::RaycastHit hit =
            EntityCommonSystem::RaycastSingleQueryAndExist<T>(ClickRay(), 400.0f, false);
        data = {0, hit.entity, hit.position, hit.normal};
        EntityCommonSystem::QueryUniqueID(data.entity, data.uniqueID);
    }

    /// `GetClickData` into the record that `LastClickData` hands out.
    template <class T>
    static bool RecordClickData(Engine::Vector3& position)
    {
        ClickData data;
        const bool result = GetClickData<T>(data);
        SetLastData(data);
        position = data.position;
        return result;
    }

    /// The pointer while the primary button is held and in the frame of its release.
    static bool GetClickScreenPosition(Engine::Vector3& screenPos);

private:
    static bool IsPointing();
    static void SetLastData(const ClickData& data);

    /// In rocker mode through the rocker's screen point, else through the pointer.
    static Engine::Ray ClickRay();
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
