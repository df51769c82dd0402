#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kernel/core/ids/IDGenerator.h"
#include "kernel/core/json/JsonDataLoader.h"
#include "kernel/core/runtime/NetDataManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orvane
{

/// One route line of one scene.
struct LineAtlas
{
    int atlasID = 0;
    int sceneID = 0;
    /// As the route line managers take it, without the "Line" prefix.
    std::string lineName;
};

/// The route lines of one scene, by atlas id; its line names keep the order of adding, repeats included.
class SceneLineAtlas
{
public:
    explicit SceneLineAtlas(int sceneID) : m_SceneID(sceneID) {}

    int SceneID() const { return m_SceneID; }
    int Count() const { return static_cast<int>(m_Atlas.size()); }

    /// A repeated atlas id is logged and changes nothing.
    void AddAtlas(const LineAtlas& data);
    bool GetAtlas(int atlasID, LineAtlas& data) const;
    const std::vector<std::string>& GetLines() const { return m_Lines; }
    bool ExistAtlas() const { return Count() > 0; }

    /// Over a copy, in the order of adding.
    void ForEach(const Engine::Action<const LineAtlas&>& func) const;
    void Clear();

private:
    int m_SceneID = -1;
    std::vector<std::string> m_Lines;
    Engine::OrderedMap<int, LineAtlas> m_Atlas;
};

using SharedSceneLineAtlas = std::shared_ptr<SceneLineAtlas>;

/// The route lines of each scene from the table "LineAtlas", whose rows give "sceneID" and "lineName"; a
/// row's id is its atlas id. Queries answer by scene id.
class LineAtlasManager final : public JsonDataLoader<LineAtlasManager, SharedSceneLineAtlas>
{
public:
    static constexpr std::string_view mc_Filename = "LineAtlas";

protected:
    std::string DataFilename() const override { return std::string(mc_Filename); }
    bool ExistRow(int id) const override { return m_RowIDs.contains(id); }
    void AddData(int id, const Engine::Json& token) override;

private:
    std::set<int> m_RowIDs;
};

/// The route lines of each scene as the game adds them while it runs. Atlas ids count from 1 for the life of
/// the process; a scene, once added, stays, and only its lines are cleared.
class LineAtlasNetManager final : public NetDataManager<LineAtlasNetManager, SharedSceneLineAtlas>
{
public:
    /// A negative scene id or an empty name is logged and adds nothing.
    void AddLine(int sceneID, const std::string& lineName);
    bool ExistLines(int sceneID) const;
    void ClearLines(int sceneID);
    void ClearLines();

private:
    IDGenerator<int> m_IDGenerator;
};

/// Preloads the route lines of the scene being entered as one step of the loading progress. Main thread only.
class LineCacheManager
{
public:
    LineCacheManager() = delete;

    /// The scene whose lines the next `Initialize` loads; -1 at start.
    static void RegisterScene(int sceneID);
    static int SceneID();

    /// Adds a progress step, loads the scene's lines one a frame on `runner` and then steps the progress;
    /// with no runner or no lines it steps the progress at the next timer tick.
    static void Initialize(Engine::Ref<Engine::Component> runner);
    static void Exit() {}

    static void OverallProgress(int current, int total);
    static void OverallFinished();
};

} // namespace Orvane
