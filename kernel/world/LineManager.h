#pragma once

#include "engine/base/Action.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// A list of a loaded line that the caller reads and keeps alive; null after a failure.
using LinePoints = std::shared_ptr<const std::vector<Engine::Vector3>>;
using LineRotates = std::shared_ptr<const std::vector<Engine::Quaternion>>;

/// One route line as loaded: its stored length, its points, and one rotation a point, each facing the way by
/// which its point is reached (the first as the second). A line of fewer than two points has no rotations.
class LineSingle
{
public:
    LineSingle(int index, float length, std::vector<Engine::Vector3> points);

    int Index() const { return m_Index; }
    float GetLength() const { return m_Length; }
    const std::vector<Engine::Vector3>& GetPoints() const { return m_Points; }
    const std::vector<Engine::Quaternion>& GetRotates() const { return m_Rotates; }

    void FillRotates();

private:
    int m_Index = 0;
    float m_Length = 1.0f;
    std::vector<Engine::Vector3> m_Points;
    std::vector<Engine::Quaternion> m_Rotates;
};

/// The lines of one route line file, by index.
class LineGroup
{
public:
    explicit LineGroup(std::string lineName) : m_LineName(std::move(lineName)) {}

    const std::string& LineName() const { return m_LineName; }
    int Count() const { return static_cast<int>(m_Data.size()); }

    /// Appends when `lineIndex` is `Count`; any other index is logged and refused.
    void AddLine(int lineIndex, float lineLength, std::vector<Engine::Vector3> linePoints);
    bool ExistLine(int lineIndex) const { return lineIndex >= 0 && lineIndex < Count(); }

    /// The line's own lists. For a missing line an error is logged, the length is 1 and the lists are null.
    bool GetLinePoints(int lineIndex, float& lineLength, LinePoints& linePoints,
                       LineRotates& lineRotates) const;

private:
    std::string m_LineName;
    std::vector<std::shared_ptr<const LineSingle>> m_Data;
};

using SharedLineGroup = std::shared_ptr<const LineGroup>;

/// The loading and queries that the two route line managers share. A group is addressed by its group name,
/// "Line" + line name, and stays cached for the process until `RemoveLine`. Failures are logged and answered
/// with false, null lists and a length of 1. Main thread only.
template <class Manager>
class LineGroupManager
{
protected:
    /// The texts of a manager's messages, each beginning with its name.
    struct Messages
    {
        std::string_view countFailed;
        std::string_view pointsFailed;
        std::string_view offsetFailed;
        std::string_view offsetOnlyFailed;
        std::string_view parseFailed;
        std::string_view fillFailed;
        std::string_view fillFinished;
    };

public:
public:
    static constexpr std::string_view LINE_PREFIX = "Line";
    static constexpr std::string_view LINE_KEY_LENGTH = "totalLength";
    static constexpr std::string_view LINE_KEY_POINTS = "points";

    LineGroupManager() = delete;

    static void Initialize() {}

    static std::string ConvertLineName(std::string_view lineName);
    static bool IsLineFile(std::string_view name) { return name.starts_with(LINE_PREFIX); }

    /// From the cache, else from the file "<name>.json"; null when neither has it.
    static SharedLineGroup GetLineGroup(const std::string& name);
    static bool ExistLineGroup(std::string_view lineName);
    static bool ExistLine(std::string_view lineName, int lineIndex);
    static bool LoadLineCount(std::string_view lineName, int& lineCount);

    /// The group's own lists.
    static bool LoadLinePoints(std::string_view lineName, int lineIndex, float& lineLength,
                               LinePoints& linePoints, LineRotates& lineRotates);

    /// Copies, moved as `LineAreaOffset` moves the line's first point; the rotations follow the moved points.
    static bool LoadLineAreaOffsetPoints(std::string_view lineName, int lineIndex, float& lineLength,
                                         LinePoints& linePoints, LineRotates& lineRotates);
    static bool LoadLineAreaOffsetPoints(std::string_view lineName, int lineIndex, float& lineLength,
                                         LinePoints& linePoints);

    /// The next request loads the group again.
    static void RemoveLine(std::string_view lineName);

protected:
    /// Turns the text of a line file into a group and caches it under `groupName`. Text that is no line file
    /// is logged and gives null; a line that cannot be read is logged and skipped, which refuses the lines
    /// after it, so that no line changes its index.
    static SharedLineGroup FillLineGroup(const std::string& groupName, std::string_view text);

private:
    static std::map<std::string, SharedLineGroup, std::less<>>& Lines();

    // The app keeps its lines to the end; a test gives the process back without them.
    friend struct ProcessReset;
};

/// Route lines loaded by address, from the text asset "Line/<group name>.json"; the manager that the line
/// sampling and the line atlases use.
class LineAddressManager final : public LineGroupManager<LineAddressManager>
{
public:
    static constexpr std::string_view mc_Prefix = "Line/";

    /// Loads the groups of `lines` on `runner`, one a frame from the frame after the call, reports
    /// `progress(done, total)` after each and calls `finished` in the frame after the last. Without a live
    /// runner or with no lines it reports (1, 1) and finishes at once. The list is copied.
    static void Preload(Engine::Ref<Engine::Component> runner, std::vector<std::string> lines,
                        Engine::Action<> finished, Engine::Action<int, int> progress = {});

private:
    friend class LineGroupManager<LineAddressManager>;
    static constexpr Messages mc_Messages{
        "LineAddressManager load line count failed: {0}",
        "LineAddressManager load line points failed: {0} index={1}",
        "LineAddressManager load line area offset points failed: {0} index={1}",
        "LineAddressManager load line area offset only points failed: {0} index={1}",
        "LineAddressManager parse line file( {0} ) exception: {1}",
        "LineAddressManager fill line {0} data( {1} ) exception: {2}",
        "LineAddressManager fill line( {0} ) finish.",
    };
    static SharedLineGroup LoadGroup(const std::string& groupName);
};

/// Route lines read from a copy in the cache folder, "Line/<group name>", or else from the built-in text
/// resource "<group name>.json". Its cache is its own: a group loaded by `LineAddressManager` is not seen.
class LineManager final : public LineGroupManager<LineManager>
{
public:
    static constexpr std::string_view CACHE_SUBFOLDER = "Line/";

private:
    friend class LineGroupManager<LineManager>;
    static constexpr Messages mc_Messages{
        "LineManager load line count failed: {0}",
        "LineManager load line points failed: {0} index={1}",
        "LineManager load line area offset points failed: {0} index={1}",
        "LineManager load line area offset only points failed: {0} index={1}",
        "LineManager parse line file( {0} ) exception: {1}",
        "LineManager fill line {0} data( {1} ) exception: {2}",
        "LineManager fill line( {0} ) finish.",
    };
    static SharedLineGroup LoadGroup(const std::string& groupName);
};

/// Places along route lines of `LineAddressManager`.
class LineUtils
{
public:
    LineUtils() = delete;

    /// With `areaOffset`, the lines moved by `LineAreaOffset`.
    static bool FindLinePoints(bool areaOffset, std::string_view lineName, int lineIndex, float& lineLength,
                               LinePoints& linePoints, LineRotates& lineRotates);
    static bool FindLinePoints(bool areaOffset, std::string_view lineName, int lineIndex, float& lineLength,
                               LinePoints& linePoints);

    /// Where an object is that left the line's first point `lineTime` seconds ago at `lineSpeed`, looping
    /// after the line's stored length: the index of the point that begins its segment, its position and
    /// rotation. A line of fewer than two points fails: index -1, zero, the identity and null lists.
    static bool FindLinePoints(std::string_view lineName, int lineIndex, float lineSpeed, float lineTime,
                               bool areaOffset, int& index, Engine::Vector3& pos, Engine::Quaternion& rot,
                               LinePoints& linePoints, LineRotates& lineRotates);
    static bool FindLinePoints(std::string_view lineName, int lineIndex, float lineSpeed, float lineTime,
                               bool areaOffset, int& index, Engine::Vector3& pos, LinePoints& linePoints);
};

/// Anchors route lines to the camera rig: it follows the main camera's position and yaw, and a line is moved
/// as a whole by what its first point gains. The instance made last counts; a destroyed one counts as absent.
class LineAreaOffset final : public Engine::Component
{
public:
    /// `Formula(position) - position`, or zero without an instance.
    static Engine::Vector3 OffsetPosition(const Engine::Vector3& position);

    /// Fills `dest` with `src` moved by the offset of its first point. False, leaving `dest` as it was,
    /// without an instance or for an empty `src`.
    static bool OffsetPoints(std::span<const Engine::Vector3> src, std::vector<Engine::Vector3>& dest);

    /// This object's transform applied to `position - subtractionOffset`, plus `additionOffset`.
    Engine::Vector3 Formula(const Engine::Vector3& position) const;

    Engine::Vector3 additionOffset{0.0f};
    Engine::Vector3 subtractionOffset{0.0f};

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Ref<Engine::Transform> m_CameraTransform;

    ORVANE_TYPE(LineAreaOffset, Engine::Component, additionOffset, subtractionOffset)
};

/// The editable form of a line group, as a route line file holds it under "lines".
struct LineData
{
    struct Single
    {
        Single() = default;
        explicit Single(std::span<const Engine::Vector3> linePoints) { SetPoints(linePoints); }

        /// An empty list changes nothing; otherwise the points are replaced and the length recomputed.
        void SetPoints(std::span<const Engine::Vector3> linePoints);
        void CalculateLength();

        float totalLength = 1.0f;
        std::vector<Engine::Vector3> points;

        ORVANE_TYPE(Single, void, totalLength, points)
    };

    LineData() = default;
    /// One line, when there are points.
    explicit LineData(std::span<const Engine::Vector3> points);

    /// Extends `lines` with empty lines up to `index`; a negative index does nothing.
    void SetPoints(std::span<const Engine::Vector3> points, int index);

    /// Makes one line per entry, each at its index. An empty map changes nothing; an index outside 0 to
    /// count - 1 is logged and its points left out.
    void ResetPoints(const std::map<int, std::vector<Engine::Vector3>>& pointsMap);

    std::vector<Single> lines;

    ORVANE_TYPE(LineData, void, lines)
};

/// A line group kept on a scene object, the object-template form of a route line file.
class LineComponent final : public Engine::Component
{
public:
    LineData lines;

    ORVANE_TYPE(LineComponent, Engine::Component, lines)
};

struct PathWayPoint
{
    float roll = 0.0f;
    Engine::Vector3 position{0.0f};
    Engine::Vector3 tangent{0.0f};

    ORVANE_TYPE(PathWayPoint, void, roll, position, tangent)
};

/// A smooth way through points, carried as a record only.
struct PathWayData
{
    int resolution = 10;
    float wayLength = 1.0f;
    std::vector<PathWayPoint> wayPoints;

    ORVANE_TYPE(PathWayData, void, resolution, wayLength, wayPoints)
};

/// The names under which route lines are authored. Authoring is not part of this program: the loads and
/// saves report failure.
class LineAdapter
{
public:
    static constexpr std::string_view mc_LoadPath = "Prefabs/Line/";
    static constexpr std::string_view mc_SavePath = "Prefabs/Line/";
    static constexpr std::string_view DATA_SUBFOLDER = "Data/Line/";

    LineAdapter() = delete;

    static std::string GetLinePrefabName(std::string_view name, bool save);
    static std::string GetLineJsonName(std::string_view name);

    static bool LoadLinePrefabData(std::string_view name, LineData& data);
    static bool SaveLinePrefabData(std::string_view name, const LineData& data);
    static bool LoadLineJsonData(std::string_view name, LineData& data);
    static bool SaveLineJsonData(std::string_view name, const LineData& data);
};

} // namespace Orvane
