#pragma once

#include "engine/base/Action.h"
#include "engine/base/Type.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "kernel/data/local/ToolDatabase.h"

#include <cstdint>
#include <string>

namespace Orvane
{

/// The entry of the tool build's flow: the map editor on the sample's grid, with its panel.
class ToolManager
{
public:
    static void Initialize();

    ORVANE_TYPE(ToolManager, void)
    ORVANE_METHODS(Initialize)
};

/// The map editor's state and commands, for the panel and the keys. The mode chooses what a new object is
/// (a building of the chosen kind, a block or a mine); one object at a time is held: a new one, or a placed
/// one picked with a click. A held object follows the pointer while it is dragged and is placed where it is
/// let go over free cells. A map holds all three kinds; saving writes each kind's cache of the chosen map id,
/// and loading shows them all. Main thread only.
class ToolEditor
{
public:
    /// The map ids that the panel offers.
    static constexpr int mc_FirstMap = 1;
    static constexpr int mc_LastMap = 9;

    ToolEditor() = delete;

    static ToolMode Mode();
    static void SetMode(ToolMode mode);
    /// The chosen kind of the current mode: its row id and name; 0 and an empty name while the table is
    /// not there or has no rows.
    static int KindID();
    static std::string KindName();
    static void NextKind(int step);
    static int MapID() { return ms_MapID; }
    static void NextMap(int step);
    static std::string MapName();
    /// What the last command did, for the panel.
    static const std::string& Status() { return ms_Status; }
    static bool Holding();

    /// A new object of the current mode and kind, in the middle of the view.
    static void Prepare();
    /// Removes the held object, and a placed one from its store.
    static void DeleteHeld();
    static void Save();
    /// Empties the field and the stores, and shows the chosen map once its caches are read.
    static void Load();

    /// Called after every change that the panel shows.
    static void SetChanged(Engine::Action<> changed) { ms_Changed = std::move(changed); }

private:
    friend class ToolManager;
    friend class ToolEditorInput;

    static void Update();
    /// Drags the view with a press on the open field and zooms it with the wheel.
    static void Look();
    static void Reset();
    static void OnClick(ToolMode mode, std::uint32_t uniqueID, int configID, int level, Engine::Entity entity,
                        Engine::Vector3 position);
    static void Held(Engine::Entity entity);
    static void Drop();
    static void Say(std::string status);

    static inline int ms_MapID = mc_FirstMap;
    static inline std::string ms_Status;
    static inline Engine::Action<> ms_Changed;
};

/// Follows the keys, the held object and the view each frame: Space makes a new object, Delete removes the
/// held one, Enter saves the map; a drag on the open field moves the view and the wheel zooms it.
class ToolEditorInput final : public Engine::Component
{
private:
    void OnUpdate() override;
    /// The app ends: the editor is taken down, and a later start begins it anew.
    void OnDestroy() override;

    ORVANE_TYPE(ToolEditorInput, Engine::Component)
};

} // namespace Orvane
