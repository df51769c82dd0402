/*
 * Keeps the aim mode, the rocker's screen point and the last recorded click in one state for the
 * whole process. `ClickRay` chooses the aim by the mode, and the templates in the header cast
 * along it. `RecordClickData` stores the outcome through `SetLastData`, where it waits until
 * `LastClickData` takes it or a newer record replaces it.
 */
#include "game/input/MouseClickManager.h"

#include "engine/input/Input.h"
#include "kernel/core/math/VectorUtils.h"
#include "kernel/media/camera/CameraManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct ClickState
{
    bool rocker = false;
    Vector3 screenPos{0.0f};
    MouseClickManager::ClickData lastData;
};

ClickState& State()
{
    static ClickState state;
    return state;
}

} // namespace

const MouseClickManager::ClickData MouseClickManager::ClickData::Null{};

std::int32_t MouseClickManager::ClickData::Hash() const
{
    // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined.
    constexpr std::uint32_t factor = 23;
    std::uint32_t hash = 17;
    hash = hash * factor + uniqueID;
    hash = hash * factor + static_cast<std::uint32_t>(entity.index);
    hash = hash * factor + VectorUtils::Hash(position);
    hash = hash * factor + VectorUtils::Hash(normal);
    return static_cast<std::int32_t>(hash);
}

void MouseClickManager::RockerOn()
{
    State().rocker = true;
}

void MouseClickManager::RockerOff()
{
    State().rocker = false;
}

bool MouseClickManager::IsRocker()
{
    return State().rocker;
}

void MouseClickManager::UpdateRockerScreenPosition(const Vector3& screenPos)
{
    State().screenPos = screenPos;
}

bool MouseClickManager::LastClickData(ClickData& data)
{
    // The exchange empties the record while reading it, so a second call without a new click
    // returns false.
    data = std::exchange(State().lastData, ClickData::Null);
    return data != ClickData::Null;
}

bool MouseClickManager::IsPointing()
{
    return Input::IsHeld(PointerButton::Primary) || Input::WasReleased(PointerButton::Primary);
}

void MouseClickManager::SetLastData(const ClickData& data)
{
    State().lastData = data;
}

Ray MouseClickManager::ClickRay()
{
    return State().rocker ? CameraManager::ClickRay(Vector2(State().screenPos)) : CameraManager::ClickRay();
}

bool MouseClickManager::GetClickScreenPosition(Vector3& screenPos)
{
    // Rocker mode plays no part here, unlike in `ClickRay`.
    const bool pointing = IsPointing();
    screenPos = pointing ? Vector3(Input::PointerPosition(), 0.0f) : Vector3(0.0f);
    return pointing;
}

} // namespace Orvane
