#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiEvents.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The turret of a scene-object weapon: a part that yaws about the vertical and a part that pitches, which it
/// turns towards an aim point within angle limits, smoothly every frame while automatic turning is on, or at
/// once. Each part may be missing, and its turn is then skipped.
///
/// The names cross: `m_VerticalMount` is the part that pitches, limited by `m_HorizontalLimit` and turned at
/// `m_VerticalSpeed`; `m_HorizontalMount` the part that yaws, limited by `m_VerticalLimit`. A limit is (the
/// negative bound, the positive bound) in degrees from the part's rest orientation.
class WeaponOwner final : public Engine::Component
{
public:
    void AutoTurnOn() { m_AutoTurn = true; }
    void AutoTurnOff() { m_AutoTurn = false; }
    void VerticalOn() { m_VerticalTurn = true; }
    void VerticalOff() { m_VerticalTurn = false; }
    void HorizontalOn() { m_HorizontalTurn = true; }
    void HorizontalOff() { m_HorizontalTurn = false; }

    void SetTarget(const Engine::Vector3& position) { m_TargetPos = position; }
    /// Sets the aim point and turns there at once.
    void SetMomentTarget(const Engine::Vector3& position);
    const Engine::Vector3& GetTargetPos() const { return m_TargetPos; }

    /// One turn towards the aim point: by speed × frame time of the remaining angle, or all of it.
    void TurnWeapon(bool smooth);
    void ResetDefaultPos();
    void ResetDefaultSpeed();
    /// Speeds of 0 or less are ignored.
    void SetVerticalSpeed(float speed);
    void SetHorizontalSpeed(float speed);
    const Engine::Vector2& HorizontalLimit() const { return m_HorizontalLimit; }
    const Engine::Vector2& VerticalLimit() const { return m_VerticalLimit; }
    bool FullAccess() const { return m_FullAccess; }

    bool m_AutoTurn = true;
    bool m_VerticalTurn = true;
    bool m_HorizontalTurn = true;
    float m_VerticalSpeed = 2.0f;
    float m_HorizontalSpeed = 2.0f;
    Engine::Ref<Engine::SceneObject> m_VerticalMount;
    Engine::Ref<Engine::SceneObject> m_HorizontalMount;
    Engine::Vector2 m_VerticalLimit{-60.0f, 60.0f};
    Engine::Vector2 m_HorizontalLimit{-60.0f, 60.0f};

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void Pitch(bool smooth);
    void Yaw(bool smooth);

    bool m_FullAccess = false;
    Engine::Ref<Engine::Transform> m_VerticalTransform;
    Engine::Ref<Engine::Transform> m_HorizontalTransform;
    Engine::Vector3 m_TargetPos{0.0f};
    Engine::Vector3 m_DefaultTargetPos{0.0f, 0.0f, 100.0f};
    Engine::Vector3 m_DefaultDirection{0.0f, 0.0f, 1.0f};
    Engine::Quaternion m_DefaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_DefaultVerticalSpeed = 2.0f;
    float m_DefaultHorizontalSpeed = 2.0f;

    ORVANE_TYPE(WeaponOwner, Engine::Component, m_AutoTurn, m_VerticalTurn, m_HorizontalTurn, m_VerticalSpeed,
                m_HorizontalSpeed, m_VerticalMount, m_HorizontalMount, m_VerticalLimit, m_HorizontalLimit)
};

/// A button that cycles the local player's weapon through a list of weapon ids; the first click selects the
/// second id. Each click raises "WeaponEvent.ChangeWeapon" with the local user and the id.
class UIWeaponChanger final : public Engine::Component
{
public:
    void HandleClick();

    int Index() const { return m_Index; }

    Engine::Ref<Engine::Button> m_Button;
    std::vector<std::int32_t> m_WeaponID;

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::int32_t m_Index = 0;

    ORVANE_TYPE(UIWeaponChanger, Engine::Component, m_Button, m_WeaponID)
};

/// A hold-to-fire pad for the local player's weapon: pressing raises "WeaponEvent.WeaponFire", releasing or
/// leaving it "WeaponEvent.WeaponStop", each with the local user.
class UIWeaponFirer final : public Engine::Component, public Engine::PressHandler, public Engine::HoverHandler
{
public:
    void OnPointerDown(Engine::PointerEvent& event) override;
    void OnPointerUp(Engine::PointerEvent& event) override;
    void OnPointerExit(Engine::PointerEvent& event) override;

private:
    ORVANE_TYPE(UIWeaponFirer, Engine::Component)
};

/// Gives `owner` the aim point `target`; with `moment` it turns there at once, else at its own pace. Nothing
/// without an owner.
void TurnTowards(const Engine::Ref<WeaponOwner>& owner, const Engine::Vector3& target, bool moment);

} // namespace Orvane
