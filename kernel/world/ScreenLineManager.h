#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{
class Camera;
class SceneObject;
} // namespace Orvane::Engine

namespace Orvane
{

/// Lines authored in screen coordinates (x and y in pixels, z the depth in front of the camera), turned into
/// world points through a camera at the time of the call. A line is stored as "ScreenLine" + line name, read
/// from the cache folder's "Line/<stored name>" or else from the built-in text resource "<stored name>.json",
/// and kept until `RemoveLine`. Failures are logged and answered with false and empty lists. Main thread
/// only.
class ScreenLineManager
{
public:
    static constexpr std::string_view LINE_PREFIX = "ScreenLine";
    static constexpr std::string_view CACHE_SUBFOLDER = "Line/";

    class LineData
    {
    public:
        LineData(std::string name, std::vector<Engine::Vector3> points)
            : m_Name(std::move(name)), m_Points(std::move(points))
        {
        }

        const std::string& Name() const { return m_Name; }
        int Count() const { return static_cast<int>(m_Points.size()); }
        const std::vector<Engine::Vector3>& GetPoints() const { return m_Points; }

    private:
        std::string m_Name;
        std::vector<Engine::Vector3> m_Points;
    };

    using SharedLineData = std::shared_ptr<const LineData>;
    using ScreenPoints = std::shared_ptr<const std::vector<Engine::Vector3>>;

    ScreenLineManager() = delete;

    static void Initialize() {}

    static std::string ConvertLineName(std::string_view lineName);
    static bool IsScreenLineFile(std::string_view name) { return name.starts_with(LINE_PREFIX); }

    /// By stored name; null when it cannot be loaded.
    static SharedLineData GetLineData(const std::string& name);
    static bool ExistLine(std::string_view lineName);

    /// The line's own points.
    static bool LoadLineScreenPoints(std::string_view lineName, ScreenPoints& screenPoints);

    /// Each point as `camera` puts it into the world, with `offsetZ` added to its z.
    static bool LoadLineWorldPoints(Engine::Ref<Engine::Camera> camera, std::string_view lineName,
                                    float offsetZ, std::vector<Engine::Vector3>& worldPoints);

    /// With one rotation a point, facing the way by which it is reached; a line of one point has none.
    static bool LoadLineWorldPoints(Engine::Ref<Engine::Camera> camera, std::string_view lineName,
                                    float offsetZ, std::vector<Engine::Vector3>& worldPoints,
                                    std::vector<Engine::Quaternion>& worldRotates);

    static void RemoveLine(std::string_view lineName);

private:
    static void LoadLineFile(const std::string& name);
    static void FillLineData(const std::string& name, std::string_view text);
    static std::map<std::string, SharedLineData, std::less<>>& Lines();

    // The app keeps its lines to the end; a test gives the process back without them.
    friend struct ProcessReset;
};

/// Scene objects that mark places, by location id. Main thread only.
class LocationManager
{
public:
    LocationManager() = delete;

    static void Initialize() {}
    static void Exit();

    /// A repeated id keeps its object and is logged.
    static void RegisterGameObject(int id, Engine::Ref<Engine::SceneObject> go);
    static void UnregisterGameObject(int id);

    /// Null, and an error, for an unknown id.
    static Engine::Ref<Engine::SceneObject> LocationGameObject(int id);
};

/// Registers its scene object under `m_ID` while it exists; ids of 0 and below never register.
class LocationRegister final : public Engine::Component
{
public:
    int ID() const { return m_ID; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    int m_ID = -1;

    ORVANE_TYPE(LocationRegister, Engine::Component, m_ID)
};

} // namespace Orvane
