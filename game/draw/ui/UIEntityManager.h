#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/scene/Ref.h"
#include "game/draw/ui/UIEntity.h"
#include "game/draw/ui/UIEntityComponents.h"

#include <unordered_map>

namespace Orvane
{

/// The views of entities by unique id, for the main thread. It refers to them and owns nothing: emptying it
/// destroys nothing.
class UIEntityManager
{
public:
    struct Parameter
    {
        std::uint32_t uniqueID = 0;
        float interval = 0.0f;
    };

    static void Initialize() {}
    static void Exit() { Clear(); }
    static void Clear();

    /// Refused, with an error, for id 0, a missing view and an id that is taken: the first view stays.
    static void AddUI(std::uint32_t uniqueID, Engine::Ref<UIEntity> ui);

    /// Removes the entry, and destroys the view's object when `destroy` is set.
    static void RemoveUI(std::uint32_t uniqueID, bool destroy);

    /// Removes the entry only while it is `ui`, or dead.
    static void RemoveUI(std::uint32_t uniqueID, const UIEntity& ui);

    static void UpdateUI(std::uint32_t uniqueID, Engine::EntityManager& entities, Engine::Entity entity,
                         const Engine::Vector3& position);

    static Engine::Ref<UIEntity> Find(std::uint32_t uniqueID);

    /// Gives the entity its refresh timer and the cleanup that removes its view once it is gone.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

private:
    static std::unordered_map<std::uint32_t, Engine::Ref<UIEntity>>& UIs();
};

} // namespace Orvane
