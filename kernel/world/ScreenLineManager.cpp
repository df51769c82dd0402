/*
 * Loads named lines on demand into a shared map and hands out their points, and keeps a second map
 * from ids to scene objects. A request for a line first looks in the map; on a miss the text is
 * read from the cache folder or the resources, parsed and stored, and the map is searched again.
 * World points build on the screen points, and rotations on the world points. The location part is
 * fed by components that enter their owner on creation and take it out on destruction.
 */
#include "kernel/world/ScreenLineManager.h"

#include "engine/content/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/json/JsonTable.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/TrajectoryUtils.h"

#include <map>
#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

// A missing coordinate counts as 0, so a point with x 5 and y 7 but no z becomes (5, 7, 0).
float ReadCoordinate(const Json& point, std::string_view member)
{
    const Json* value = JsonNodes::Find(point, member);
    return value ? JsonNodes::To<float>(*value) : 0.0f;
}

// Built at the first call, and shared by `LocationManager` and `LocationRegister`.
OrderedMap<int, Ref<SceneObject>>& Locations()
{
    static OrderedMap<int, Ref<SceneObject>> locations;
    return locations;
}

} // namespace

// Holds no null entries: a line that failed to load is simply absent, so the next request tries
// its files again.
std::map<std::string, ScreenLineManager::SharedLineData, std::less<>>& ScreenLineManager::Lines()
{
    static std::map<std::string, SharedLineData, std::less<>> lines;
    return lines;
}

// "Ring" becomes "ScreenLineRing", the key of the map and the base of both file names.
std::string ScreenLineManager::ConvertLineName(std::string_view lineName)
{
    return std::string(LINE_PREFIX).append(lineName);
}

ScreenLineManager::SharedLineData ScreenLineManager::GetLineData(const std::string& name)
{
    auto found = Lines().find(name);
    if (found != Lines().end())
        return found->second;
    // Loading returns nothing, so success shows in the second search: the entry is there or it is
    // not.
    LoadLineFile(name);
    found = Lines().find(name);
    return found != Lines().end() ? found->second : nullptr;
}

bool ScreenLineManager::ExistLine(std::string_view lineName)
{
    return !lineName.empty() && GetLineData(ConvertLineName(lineName)) != nullptr;
}

bool ScreenLineManager::LoadLineScreenPoints(std::string_view lineName, ScreenPoints& screenPoints)
{
    const std::string name = ConvertLineName(lineName);
    // An empty name is turned away here, since with the prefix added it would become the
    // valid-looking key "ScreenLine".
    if (const SharedLineData line = lineName.empty() ? nullptr : GetLineData(name))
    {
        // Shares ownership of the whole line while pointing at its vector. Nothing is copied, and
        // the points outlive a `RemoveLine` for as long as the caller holds them.
        screenPoints = ScreenPoints(line, &line->GetPoints());
        return true;
    }
    LogManager::Error("ScreenLineManager load line screen points failed: " +
                      (lineName.empty() ? std::string(lineName) : name));
    screenPoints = nullptr;
    return false;
}

bool ScreenLineManager::LoadLineWorldPoints(Ref<Camera> camera, std::string_view lineName, float offsetZ,
                                            std::vector<Vector3>& worldPoints)
{
    // Cleared before any check, so that a failure cannot leave the points of an earlier call
    // behind.
    worldPoints.clear();
    ScreenPoints screenPoints;
    if (!camera || !LoadLineScreenPoints(lineName, screenPoints))
    {
        LogManager::Error("ScreenLineManager load line world points failed: " + std::string(lineName));
        return false;
    }
    worldPoints.reserve(screenPoints->size());
    for (const Vector3& point : *screenPoints)
    {
        Vector3 world = camera->ScreenToWorldPoint(point);
        // Added after the conversion, so the offset runs along the world's z axis and not along
        // the camera's depth.
        world.z += offsetZ;
        worldPoints.push_back(world);
    }
    return true;
}

bool ScreenLineManager::LoadLineWorldPoints(Ref<Camera> camera, std::string_view lineName, float offsetZ,
                                            std::vector<Vector3>& worldPoints,
                                            std::vector<Quaternion>& worldRotates)
{
    // The points are cleared by the other overload, but the rotations are unknown to it and must
    // be emptied here.
    worldRotates.clear();
    if (!LoadLineWorldPoints(camera, lineName, offsetZ, worldPoints))
    {
        LogManager::Error("ScreenLineManager load line world points and rotates failed: " +
                          std::string(lineName));
        return false;
    }
    TrajectoryUtils::FillRotates(worldPoints, worldRotates);
    return true;
}

// Drops the map's share only; the next request for the line reads its source again.
void ScreenLineManager::RemoveLine(std::string_view lineName)
{
    if (!lineName.empty())
        Lines().erase(ConvertLineName(lineName));
}

void ScreenLineManager::LoadLineFile(const std::string& name)
{
    const std::string cached = SystemConfig::CacheFolder() + std::string(CACHE_SUBFOLDER) + name;
    if (FileUtils::FileExists(cached))
    {
        const std::string text = FileUtils::LoadFileText(cached);
        // An empty cache file counts as none and lets the built-in resource take over.
        if (!text.empty())
        {
            FillLineData(name, text);
            LogManager::FormatInfo("ScreenLineManager load cache line file( {0} ) finish.", cached);
            return;
        }
    }

    const std::string filename = name + SystemConfig::DATA_JSON_EXTENSION;
    ResourcePtr record;
    if (const Ref<TextAsset> asset = AssetCacheManager::GetResourceSync<TextAsset>(filename, record))
    {
        FillLineData(name, asset->Text());
        LogManager::FormatInfo("ScreenLineManager load resource line file( {0} ) finish.", filename);
    }
    // Released only now because the asset's text is parsed above. The record is tested apart from
    // the asset, so it is let go even when no asset came back.
    if (record)
        record->Unload();
}

void ScreenLineManager::FillLineData(const std::string& name, std::string_view text)
{
    // Data already stored under the name is kept, and the text is then not parsed.
    if (!Lines().contains(name))
    {
        try
        {
            const LineTable table(name, text);
            std::vector<Vector3> points;
            for (const Json& point : table.GetFirst())
            {
                // One bad entry rejects the whole line: the points are stored only after the loop,
                // so a fault in the third of three leaves no line of two.
                if (!point.is_object())
                    throw JsonError("a point is no object");
                points.emplace_back(ReadCoordinate(point, "x"), ReadCoordinate(point, "y"),
                                    ReadCoordinate(point, "z"));
            }
            // The right side is evaluated first, so an exception while making the line does not
            // leave a null entry under the name.
            Lines()[name] = std::make_shared<const LineData>(name, std::move(points));
        }
        catch (const std::exception& error)
        {
            LogManager::Error("ScreenLineManager fill line " + name + " data exception: " + error.what());
        }
    }
    LogManager::FormatDebug("ScreenLineManager fill line( {0} ) finish.", name);
}

void LocationManager::Exit()
{
    Locations().clear();
}

void LocationManager::RegisterGameObject(int id, Ref<SceneObject> go)
{
    // A null object is ignored without a log entry and does not take up the id.
    if (!go)
        return;
    if (const Ref<SceneObject>* stored = Locations().TryGet(id))
    {
        // The stored reference is tested before its name is read; if it is null, the message shows
        // an empty src.
        const std::string storedName = *stored ? (*stored)->Name() : std::string();
        return LogManager::Error("LocationManager repeat to register gameobject: id=" + std::to_string(id) +
                                 " src=" + storedName + " dest=" + go->Name());
    }
    Locations().try_emplace(id, go);
}

void LocationManager::UnregisterGameObject(int id)
{
    Locations().erase(id);
}

Ref<SceneObject> LocationManager::LocationGameObject(int id)
{
    if (const Ref<SceneObject>* stored = Locations().TryGet(id))
        return *stored;
    LogManager::Error("LocationManager location a nonexistent gameobject: " + std::to_string(id));
    return nullptr;
}

void LocationRegister::OnCreate()
{
    if (m_ID > 0)
        LocationManager::RegisterGameObject(m_ID, &Owner());
}

void LocationRegister::OnDestroy()
{
    if (m_ID <= 0)
        return;
    // A refused duplicate leaves the id to the object that holds it.
    const Ref<SceneObject>* stored = Locations().TryGet(m_ID);
    // With two objects of id 7, the second was refused; when it is destroyed, the entry still
    // points to the first and stays. The map is searched directly because `LocationGameObject`
    // would log an error for an id that `Exit` has already cleared.
    if (stored && stored->Get() == &Owner())
        LocationManager::UnregisterGameObject(m_ID);
}

} // namespace Orvane
