/*
 * Turns JSON line files into cached groups of points and rotations and answers queries by line
 * name and index. A query prefixes the name, looks in its manager's cache and, on a miss, calls
 * that manager's LoadGroup, which reads the text from its source and hands it to FillLineGroup to
 * parse and store. LineUtils builds on the address manager to turn a speed and a time into a place
 * on a line, optionally after LineAreaOffset has shifted the points. LineData is a separate,
 * editable set of lines outside those caches.
 */
#include "kernel/world/LineManager.h"

#include "engine/content/TextAsset.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/assets/AssetCacheManager.h"
#include "kernel/assets/Resources.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/json/JsonTable.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/TrajectoryUtils.h"
#include "kernel/media/camera/CameraManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_DefaultLength = 1.0f;

// A missing member reads as 0, so a point holding just "x": 2 becomes (2, 0, 0).
float ReadCoordinate(const Json& point, std::string_view member)
{
    const Json* value = JsonNodes::Find(point, member);
    return value ? JsonNodes::To<float>(*value) : 0.0f;
}

// Throws on the first element that is no object, so one bad point rejects its whole line;
// FillLineGroup catches the error for that entry.
std::vector<Vector3> ReadPoints(const Json& list)
{
    if (!list.is_array())
        throw JsonError("the points are no list");
    std::vector<Vector3> points;
    points.reserve(list.size());
    for (const Json& point : list)
    {
        if (!point.is_object())
            throw JsonError("a point is no object");
        points.emplace_back(ReadCoordinate(point, "x"), ReadCoordinate(point, "y"),
                            ReadCoordinate(point, "z"));
    }
    return points;
}

void FailPoints(float& lineLength, LinePoints& linePoints)
{
    lineLength = mc_DefaultLength;
    linePoints = nullptr;
}

void FailPoints(float& lineLength, LinePoints& linePoints, LineRotates& lineRotates)
{
    FailPoints(lineLength, linePoints);
    lineRotates = nullptr;
}

// Picks the name for an error message: the prefixed one when a lookup was made with it, the
// caller's own text when the arguments were rejected beforehand.
std::string NameOrRaw(std::string_view lineName, const std::string& groupName, bool useGroup)
{
    return useGroup ? groupName : std::string(lineName);
}

} // namespace

// The length is taken as given and not measured from the points, while the rotations are derived
// from them here.
LineSingle::LineSingle(int index, float length, std::vector<Vector3> points)
    : m_Index(index), m_Length(length), m_Points(std::move(points))
{
    FillRotates();
}

void LineSingle::FillRotates()
{
    m_Rotates.clear();
    TrajectoryUtils::FillRotates(m_Points, m_Rotates);
}

// A line's index must equal its position in the list, so lines have to arrive as 0, 1, 2 and so
// on. With two lines stored, index 2 is accepted, while 1 or 3 is logged and dropped.
void LineGroup::AddLine(int lineIndex, float lineLength, std::vector<Vector3> linePoints)
{
    if (lineIndex != Count())
        return LogManager::FormatError("LineGroup( {0} ) repeat to add line data: {1}", m_LineName,
                                       lineIndex);
    m_Data.push_back(std::make_shared<const LineSingle>(lineIndex, lineLength, std::move(linePoints)));
}

bool LineGroup::GetLinePoints(int lineIndex, float& lineLength, LinePoints& linePoints,
                              LineRotates& lineRotates) const
{
    if (!ExistLine(lineIndex))
    {
        LogManager::FormatError("LineGroup( {0} ) load line points failed: index={1}", m_LineName, lineIndex);
        FailPoints(lineLength, linePoints, lineRotates);
        return false;
    }
    const std::shared_ptr<const LineSingle>& single = m_Data[static_cast<std::size_t>(lineIndex)];
    lineLength = single->GetLength();
    // The returned pointers share ownership of the whole LineSingle while pointing at its lists.
    // Nothing is copied, and the lists stay valid after RemoveLine drops the group from the cache.
    linePoints = LinePoints(single, &single->GetPoints());
    lineRotates = LineRotates(single, &single->GetRotates());
    return true;
}

// The static lives in a member of the template, so each manager type has its own cache and a group
// loaded through one is not seen by the other.
template <class Manager>
std::map<std::string, SharedLineGroup, std::less<>>& LineGroupManager<Manager>::Lines()
{
    static std::map<std::string, SharedLineGroup, std::less<>> lines;
    return lines;
}

template <class Manager>
std::string LineGroupManager<Manager>::ConvertLineName(std::string_view lineName)
{
    return std::string(LINE_PREFIX).append(lineName);
}

// Expects the name with its prefix. A failed load stores nothing, so the next query for the same
// name tries the source again.
template <class Manager>
SharedLineGroup LineGroupManager<Manager>::GetLineGroup(const std::string& name)
{
    const auto found = Lines().find(name);
    if (found != Lines().end())
        return found->second;
    return Manager::LoadGroup(name);
}

// This is more than a cache test: a group that is not cached yet is loaded, and stays cached
// afterwards.
template <class Manager>
bool LineGroupManager<Manager>::ExistLineGroup(std::string_view lineName)
{
    return !lineName.empty() && GetLineGroup(ConvertLineName(lineName)) != nullptr;
}

template <class Manager>
bool LineGroupManager<Manager>::ExistLine(std::string_view lineName, int lineIndex)
{
    if (lineIndex < 0 || lineName.empty())
        return false;
    const SharedLineGroup group = GetLineGroup(ConvertLineName(lineName));
    return group && group->ExistLine(lineIndex);
}

template <class Manager>
bool LineGroupManager<Manager>::LoadLineCount(std::string_view lineName, int& lineCount)
{
    const std::string groupName = ConvertLineName(lineName);
    // An empty name skips the lookup, because the bare prefix would otherwise be searched for as a
    // group.
    const SharedLineGroup group = lineName.empty() ? nullptr : GetLineGroup(groupName);
    lineCount = group ? group->Count() : 0;
    if (!group)
        LogManager::FormatError(Manager::mc_Messages.countFailed,
                                NameOrRaw(lineName, groupName, !lineName.empty()));
    return group != nullptr;
}

template <class Manager>
bool LineGroupManager<Manager>::LoadLinePoints(std::string_view lineName, int lineIndex, float& lineLength,
                                               LinePoints& linePoints, LineRotates& lineRotates)
{
    const bool valid = lineIndex >= 0 && !lineName.empty();
    const std::string groupName = ConvertLineName(lineName);
    // Once the group is found, a bad index is reported by the group itself; the message below
    // covers invalid arguments and groups that could not be loaded.
    if (const SharedLineGroup group = valid ? GetLineGroup(groupName) : nullptr)
        return group->GetLinePoints(lineIndex, lineLength, linePoints, lineRotates);

    LogManager::FormatError(Manager::mc_Messages.pointsFailed, NameOrRaw(lineName, groupName, valid),
                            lineIndex);
    FailPoints(lineLength, linePoints, lineRotates);
    return false;
}

template <class Manager>
bool LineGroupManager<Manager>::LoadLineAreaOffsetPoints(std::string_view lineName, int lineIndex,
                                                         float& lineLength, LinePoints& linePoints,
                                                         LineRotates& lineRotates)
{
    LinePoints points;
    LineRotates rotates;
    // The inner call has already logged its own cause, so a failure here leaves two messages in
    // the log.
    if (!LoadLinePoints(lineName, lineIndex, lineLength, points, rotates))
    {
        LogManager::FormatError(Manager::mc_Messages.offsetFailed, lineName, lineIndex);
        FailPoints(lineLength, linePoints, lineRotates);
        return false;
    }
    // The cached lists are shared with other callers and must keep their original coordinates, so
    // the offset is applied to copies. Each call thus starts from the file's points and uses the
    // rig's placement of that moment.
    auto moved = std::make_shared<std::vector<Vector3>>(*points);
    auto turned = std::make_shared<std::vector<Quaternion>>(*rotates);
    // Without a rig, or with an empty line, OffsetPoints returns false and leaves the copies as
    // they are, so the cached rotations still match and need no new calculation.
    if (LineAreaOffset::OffsetPoints(*points, *moved))
    {
        turned->clear();
        TrajectoryUtils::FillRotates(*moved, *turned);
    }
    linePoints = std::move(moved);
    lineRotates = std::move(turned);
    return true;
}

template <class Manager>
bool LineGroupManager<Manager>::LoadLineAreaOffsetPoints(std::string_view lineName, int lineIndex,
                                                         float& lineLength, LinePoints& linePoints)
{
    LinePoints points;
    LineRotates rotates;
    if (!LoadLinePoints(lineName, lineIndex, lineLength, points, rotates))
    {
        LogManager::FormatError(Manager::mc_Messages.offsetOnlyFailed, lineName, lineIndex);
        FailPoints(lineLength, linePoints);
        return false;
    }
    auto moved = std::make_shared<std::vector<Vector3>>(*points);
    // The result can be ignored because on false the copy still holds the unshifted points, which
    // is what the caller then gets.
    LineAreaOffset::OffsetPoints(*points, *moved);
    linePoints = std::move(moved);
    return true;
}

// Callers that still hold the group or its points keep them; the next query by this name loads the
// group anew.
template <class Manager>
void LineGroupManager<Manager>::RemoveLine(std::string_view lineName)
{
    if (!lineName.empty())
        Lines().erase(ConvertLineName(lineName));
}

// A group already cached under this name wins and the text is not parsed, so new content takes
// effect after RemoveLine.
template <class Manager>
SharedLineGroup LineGroupManager<Manager>::FillLineGroup(const std::string& groupName, std::string_view text)
{
    const auto found = Lines().find(groupName);
    if (found != Lines().end())
        return found->second;
    std::unique_ptr<LineTable> table;
    try
    {
        table = std::make_unique<LineTable>(groupName, text);
    }
    catch (const std::exception& error)
    {
        // Text that cannot be read as a table yields no group and leaves the cache unchanged.
        LogManager::FormatError(Manager::mc_Messages.parseFailed, groupName, error.what());
        return nullptr;
    }

    auto group = std::make_shared<LineGroup>(groupName);
    table->ForEach([&](int index, const Json& entry) {
        // Catching inside the callback confines a malformed entry to itself and lets the table go
        // on to the next one. Since AddLine demands consecutive indexes, a failed entry 1 still
        // causes entry 2 to be refused, as the count has stayed at 1.
        try
        {
            const float length = JsonNodes::To<float>(JsonNodes::Require(entry, LINE_KEY_LENGTH));
            group->AddLine(index, length, ReadPoints(JsonNodes::Require(entry, LINE_KEY_POINTS)));
        }
        catch (const std::exception& error)
        {
            LogManager::FormatError(Manager::mc_Messages.fillFailed, groupName, index, error.what());
        }
    });
    LogManager::FormatDebug(Manager::mc_Messages.fillFinished, groupName);
    // The group is cached even if some or all of its entries failed, so those are not tried again
    // while it stays there.
    Lines()[groupName] = group;
    return group;
}

// The member templates are defined in this source file, so other translation units can link
// against them through these instantiations. A further manager type needs a line of its own here,
// after the definitions.
template class LineGroupManager<LineAddressManager>;
template class LineGroupManager<LineManager>;

// Reads the group through the asset system. An asset that is absent, empty or not recognised as a
// line file gives null without a message from this method.
SharedLineGroup LineAddressManager::LoadGroup(const std::string& groupName)
{
    const std::string filename = groupName + SystemConfig::DATA_JSON_EXTENSION;
    AssetHandle<TextAsset> handle;
    const Ref<TextAsset> asset =
        AddressManager::LoadAssetSync<TextAsset>(std::string(mc_Prefix) + filename, handle);
    SharedLineGroup group;
    if (asset && !asset->Text().empty() && IsLineFile(filename))
    {
        group = FillLineGroup(groupName, asset->Text());
        if (group)
            LogManager::Debug("LineAddressManager load line finish: " + filename);
    }
    // The release comes after parsing because the text belongs to the asset; the group keeps its
    // own points. It is reached on the failing paths as well, since FillLineGroup turns parse
    // errors into null.
    AddressManager::Release(handle);
    return group;
}

namespace
{

// The parameters are taken by value because the coroutine outlives the call that started it;
// references would dangle after the first suspension. For three lines the progress runs (1, 3),
// (2, 3), (3, 3) on successive frames, and the finish follows one frame after the last.
Routine PreloadLines(std::vector<std::string> lines, Action<> finished, Action<int, int> progress)
{
    const int total = static_cast<int>(lines.size());
    co_await NextFrame{};
    for (int index = 0; index < total; ++index)
    {
        // An empty name loads nothing but still counts as progress and takes its frame, so the
        // total stays equal to the list's size.
        if (!lines[index].empty())
        {
            const std::string groupName = LineAddressManager::ConvertLineName(lines[index]);
            if (LineAddressManager::GetLineGroup(groupName))
                LogManager::Debug("LineAddressManager sync cache( " + groupName + " ) succeeded.");
            else
                LogManager::Warning("LineAddressManager sync cache( " + groupName + " ) failed.");
        }
        if (progress)
            progress(index + 1, total);
        co_await NextFrame{};
    }
    if (finished)
        finished();
}

} // namespace

void LineAddressManager::Preload(Ref<Component> runner, std::vector<std::string> lines, Action<> finished,
                                 Action<int, int> progress)
{
    // A routine needs an active owner to run on. Otherwise nothing is loaded, yet both callbacks
    // are called before this returns, so a caller waiting for the finish is not left hanging.
    if (runner && runner->Owner().IsActiveInHierarchy() && !lines.empty())
    {
        runner->StartRoutine(PreloadLines(std::move(lines), std::move(finished), std::move(progress)));
        return;
    }
    if (progress)
        progress(1, 1);
    if (finished)
        finished();
}

SharedLineGroup LineManager::LoadGroup(const std::string& groupName)
{
    const std::string cached = SystemConfig::CacheFolder() + std::string(CACHE_SUBFOLDER) + groupName;
    if (FileUtils::FileExists(cached))
    {
        const std::string text = FileUtils::LoadFileText(cached);
        // A cached file that has text decides the outcome, even when it does not parse: the null
        // group is returned without asking the resources. They are consulted when the file is
        // missing or empty.
        if (!text.empty())
        {
            SharedLineGroup group = FillLineGroup(groupName, text);
            if (group)
                LogManager::FormatInfo("LineManager load cache line file( {0} ) finish.", cached);
            return group;
        }
    }

    const std::string filename = groupName + SystemConfig::DATA_JSON_EXTENSION;
    ResourcePtr record;
    const Ref<TextAsset> asset = AssetCacheManager::GetResourceSync<TextAsset>(filename, record);
    SharedLineGroup group;
    if (asset)
    {
        group = FillLineGroup(groupName, asset->Text());
        if (group)
            LogManager::FormatDebug("LineManager load resource line file( {0} ) finish.", filename);
    }
    // Unloading waits until the text has been parsed, and also happens when a record was handed
    // out without an asset.
    if (record)
        record->Unload();
    return group;
}

bool LineUtils::FindLinePoints(bool areaOffset, std::string_view lineName, int lineIndex, float& lineLength,
                               LinePoints& linePoints, LineRotates& lineRotates)
{
    return areaOffset
               ? LineAddressManager::LoadLineAreaOffsetPoints(lineName, lineIndex, lineLength, linePoints,
                                                              lineRotates)
               : LineAddressManager::LoadLinePoints(lineName, lineIndex, lineLength, linePoints, lineRotates);
}

bool LineUtils::FindLinePoints(bool areaOffset, std::string_view lineName, int lineIndex, float& lineLength,
                               LinePoints& linePoints)
{
    if (areaOffset)
        return LineAddressManager::LoadLineAreaOffsetPoints(lineName, lineIndex, lineLength, linePoints);
    // The rotations are fetched because the loader has no form without them, and are dropped here.
    LineRotates rotates;
    return LineAddressManager::LoadLinePoints(lineName, lineIndex, lineLength, linePoints, rotates);
}

// Finds the place reached after lineTime at lineSpeed, so speed 2 and time 3 look up distance 6.
// On failure the index is -1, the position zero, the rotation identity and both lists null.
bool LineUtils::FindLinePoints(std::string_view lineName, int lineIndex, float lineSpeed, float lineTime,
                               bool areaOffset, int& index, Vector3& pos, Quaternion& rot,
                               LinePoints& linePoints, LineRotates& lineRotates)
{
    index = -1;
    pos = Vector3(0.0f);
    rot = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    float length = mc_DefaultLength;
    const float distance = lineSpeed * lineTime;
    // The order matters: ExistLine comes first so that a missing line does not log the loader's
    // errors, and the lists are dereferenced after the load has succeeded. Two points are needed
    // to form a segment, and an infinite or NaN distance is turned away before the search.
    if (!LineAddressManager::ExistLine(lineName, lineIndex) ||
        !FindLinePoints(areaOffset, lineName, lineIndex, length, linePoints, lineRotates) ||
        linePoints->size() < 2 || lineRotates->size() != linePoints->size() || !std::isfinite(distance))
    {
        // The load may have succeeded and a later test failed, as with a line of one point, so the
        // lists are cleared explicitly.
        linePoints = nullptr;
        lineRotates = nullptr;
        return false;
    }
    // A time of zero or less gives the start of the line directly, whatever the speed.
    if (lineTime <= 0.0f)
    {
        index = 0;
        pos = linePoints->front();
        rot = lineRotates->front();
        return true;
    }
    TrajectoryUtils::CalculateClipIndex(distance, length, linePoints->front(), lineRotates->front(),
                                        *linePoints, *lineRotates, index, pos, rot);
    return true;
}

// The same search without rotations; it therefore skips the test that rotations and points match
// in number.
bool LineUtils::FindLinePoints(std::string_view lineName, int lineIndex, float lineSpeed, float lineTime,
                               bool areaOffset, int& index, Vector3& pos, LinePoints& linePoints)
{
    index = -1;
    pos = Vector3(0.0f);
    float length = mc_DefaultLength;
    const float distance = lineSpeed * lineTime;
    if (!LineAddressManager::ExistLine(lineName, lineIndex) ||
        !FindLinePoints(areaOffset, lineName, lineIndex, length, linePoints) || linePoints->size() < 2 ||
        !std::isfinite(distance))
    {
        linePoints = nullptr;
        return false;
    }
    if (lineTime <= 0.0f)
    {
        index = 0;
        pos = linePoints->front();
        return true;
    }
    TrajectoryUtils::CalculateLineIndex(distance, length, linePoints->front(), *linePoints, index, pos);
    return true;
}

namespace
{

Ref<LineAreaOffset>& AreaOffsetInstance()
{
    static Ref<LineAreaOffset> instance;
    return instance;
}

} // namespace

// Gives the shift from a position to its transformed place, not the place itself. With an identity
// transform, a subtraction of (1, 0, 0) and an addition of (0, 2, 0), the result is (-1, 2, 0) for
// any position.
Vector3 LineAreaOffset::OffsetPosition(const Vector3& position)
{
    const Ref<LineAreaOffset>& instance = AreaOffsetInstance();
    return instance ? instance->Formula(position) - position : Vector3(0.0f);
}

bool LineAreaOffset::OffsetPoints(std::span<const Vector3> src, std::vector<Vector3>& dest)
{
    if (!AreaOffsetInstance() || src.empty())
        return false;
    // The first point's shift is applied to the whole line, so its shape, length and direction are
    // kept and the rig's rotation does not bend or turn it. If (1, 0, 0) moves to (5, 0, 0), a
    // second point (2, 0, 1) becomes (6, 0, 1).
    const Vector3 offset = OffsetPosition(src.front());
    // Building a separate list keeps the source readable even if it is a view of dest.
    std::vector<Vector3> moved;
    moved.reserve(src.size());
    for (const Vector3& point : src)
        moved.push_back(point + offset);
    dest = std::move(moved);
    return true;
}

// Subtraction happens before the transform and is thus turned and scaled with the rig; addition
// follows it and is in world axes.
Vector3 LineAreaOffset::Formula(const Vector3& position) const
{
    const Vector3 local = position - subtractionOffset;
    return (m_Transform ? m_Transform->TransformPoint(local) : local) + additionOffset;
}

void LineAreaOffset::OnCreate()
{
    // The component created last becomes the one that the static offset functions use.
    AreaOffsetInstance() = this;
    m_Transform = &GetTransform();
    if (const Ref<Camera> camera = CameraManager::MainCamera())
        m_CameraTransform = &camera->GetTransform();
}

void LineAreaOffset::OnUpdate()
{
    // A rig whose camera comes later takes it once it is there.
    if (!m_CameraTransform)
    {
        if (const Ref<Camera> camera = CameraManager::MainCamera())
            m_CameraTransform = &camera->GetTransform();
    }
    if (!m_Transform || !m_CameraTransform)
        return;
    m_Transform->SetPosition(m_CameraTransform->Position());
    // Taking over the yaw alone keeps the rig level when the camera pitches or rolls, so offset
    // lines do not tilt with the view.
    m_Transform->SetRotation(FromEuler(0.0f, m_CameraTransform->EulerAngles().y, 0.0f));
}

void LineData::Single::SetPoints(std::span<const Vector3> linePoints)
{
    // An empty list is ignored, so the previous points and length remain.
    if (linePoints.empty())
        return;
    points.assign(linePoints.begin(), linePoints.end());
    // The stored length has to be renewed whenever the points change through this method.
    CalculateLength();
}

void LineData::Single::CalculateLength()
{
    totalLength = TrajectoryUtils::CalculateLineLength(points);
}

LineData::LineData(std::span<const Vector3> points)
{
    if (!points.empty())
        lines.emplace_back(points);
}

// Grows the list up to the index: setting index 4 on two lines gives five, with 2 and 3 left
// default. The growth happens even when the points are empty.
void LineData::SetPoints(std::span<const Vector3> points, int index)
{
    if (index < 0)
        return;
    if (static_cast<std::size_t>(index) >= lines.size())
        lines.resize(static_cast<std::size_t>(index) + 1);
    lines[static_cast<std::size_t>(index)].SetPoints(points);
}

void LineData::ResetPoints(const std::map<int, std::vector<Vector3>>& pointsMap)
{
    if (pointsMap.empty())
        return;
    lines.assign(pointsMap.size(), Single());
    for (const auto& [index, points] : pointsMap)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= lines.size())
        {
            LogManager::FormatError("LineData reset points index is out of range: {0}", index);
            continue;
        }
        lines[static_cast<std::size_t>(index)].SetPoints(points);
    }
}

// The flag chooses between the save and load folders; the name gets the same prefix as in the
// managers' lookups, so the two agree.
std::string LineAdapter::GetLinePrefabName(std::string_view name, bool save)
{
    return std::string(save ? mc_SavePath : mc_LoadPath) + LineManager::ConvertLineName(name);
}

std::string LineAdapter::GetLineJsonName(std::string_view name)
{
    return std::string(DATA_SUBFOLDER) + LineManager::ConvertLineName(name) +
           SystemConfig::DATA_JSON_EXTENSION;
}

bool LineAdapter::LoadLinePrefabData(std::string_view /*name*/, LineData& /*data*/)
{
    return false;
}

bool LineAdapter::SaveLinePrefabData(std::string_view /*name*/, const LineData& /*data*/)
{
    return false;
}

bool LineAdapter::LoadLineJsonData(std::string_view /*name*/, LineData& /*data*/)
{
    return false;
}

bool LineAdapter::SaveLineJsonData(std::string_view /*name*/, const LineData& /*data*/)
{
    return false;
}

} // namespace Orvane
