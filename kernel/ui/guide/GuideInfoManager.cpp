/*
 * Loads the step definitions and the ids of finished steps, then decides which step may be shown
 * and records progress. The static methods share one `State`: definitions go in first, the
 * progress file is checked against them, and resume points are derived from both. Show requests
 * arrive through the event dispatcher or direct calls, pass the checks for repeated and finished
 * steps, open a run if none is open, and end in `GuideInfo::Show`. Finished ids return to the
 * cache file through the save and synchronization methods, which rewrite it whole.
 */
#include "kernel/ui/guide/GuideInfoManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/json/JsonParsers.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringSlice.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/ui/guide/GuideObjectCacheManager.h"

#include <nlohmann/json.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

using GuideEvent = Events::GuideEvent;

struct State
{
    // True while no run is open. `TriggerBegin` and `TriggerEnded` test it so that a run of
    // several steps raises one begin and one end event.
    bool ended = true;
    // The step last shown by `ShowGuideImpl`, or 0 for none; 0 is free for this because valid ids
    // start at 1.
    int currentID = 0;
    // Steps shown by `ShowGuideImpl` and not yet marked by `SaveGuideExit`, in order of showing.
    // Ending a run does not clear it, so it can span several runs.
    std::vector<int> guiding;
    // Finished steps; this set is what the cache file stores.
    OrderedSet<int> guided;
    // Resume points: an affiliation id mapped to the finished step from which that chain is taken
    // up again. Derived by `FindUnfinishedGuides`, not stored in the file.
    OrderedMap<int, int> unfinished;
    OrderedMap<int, GuideInfo> elements;
};

State& Guides()
{
    return Immortal<State>();
}

/// Reads the members of a record strictly: each must be present and of its kind.
class RecordReader
{
public:
    explicit RecordReader(const Json& record) : m_Record(record) {}

    bool Bool(const char* key) const
    {
        const Json& node = Member(key);
        if (!node.is_boolean())
            throw JsonError(fmt::format("\"{}\" is no boolean", key));
        return node.get<bool>();
    }

    int Int(const char* key) const
    {
        const Json& node = Member(key);
        // A number written as 5.0 is a float to nlohmann and is rejected too.
        if (!node.is_number_integer())
            throw JsonError(fmt::format("\"{}\" is no integer", key));
        // Read as 64 bits first, so that 3000000000 is reported as out of range instead of being
        // cut down to some other `int`.
        const auto value = node.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw JsonError(fmt::format("\"{}\" is out of range", key));
        return int(value);
    }

    unsigned int UnsignedInt(const char* key) const
    {
        const Json& node = Member(key);
        // The upper bound is that of `unsigned int`: 3000000000 passes here although `Int` rejects
        // it, while 4294967296 fails.
        if (!node.is_number_integer() || node.get<std::int64_t>() < 0 ||
            node.get<std::int64_t>() > std::numeric_limits<unsigned int>::max())
            throw JsonError(fmt::format("\"{}\" is no non-negative integer", key));
        return static_cast<unsigned int>(node.get<std::int64_t>());
    }

    // Null stands for an empty text, but the member itself must still be present.
    std::string Text(const char* key) const
    {
        const Json& node = Member(key);
        if (node.is_null())
            return {};
        if (!node.is_string())
            throw JsonError(fmt::format("\"{}\" is no text", key));
        return node.get<std::string>();
    }

private:
    const Json& Member(const char* key) const
    {
        // Must precede the lookup below: indexing a constant nlohmann object with a missing key is
        // undefined behaviour, not an exception.
        if (!m_Record.is_object() || !m_Record.contains(key))
            throw JsonError(fmt::format("\"{}\" is missing", key));
        return m_Record[key];
    }

    // Held by reference, so the record must outlive the reader.
    const Json& m_Record;
};

/// The position of the trimmed name in `names` ignoring case, or -1.
int IndexOfName(std::string_view text, std::initializer_list<std::string_view> names)
{
    // Only the input is lowered, so the entries of `names` must be written in lower case. "
    // PointerDown " becomes "pointerdown", index 3 in the click list, which is
    // `GuideClickType::PointerDown`.
    const std::string lower = ToLower(Trim(text));
    int index = 0;
    for (std::string_view name : names)
    {
        if (lower == name)
            return index;
        ++index;
    }
    return -1;
}

std::string BoolText(bool value)
{
    return value ? "True" : "False";
}

} // namespace

// Builds the step in a local object, so a throw from any member leaves no half-read step behind.
// The three enum texts are more lenient: an unknown name falls back to a default instead of
// throwing.
GuideInfo GuideInfoManager::ReadGuideInfo(int guideID, const Json& record)
{
    const RecordReader read(record);
    GuideInfo info;
    info.guideID = guideID;
    info.isSaveStep = read.Bool("isSaveStep");
    info.isContinue = read.Bool("isContinue");
    info.isShowBackground = read.Bool("isShowBackground");
    info.isBackSizeToFore = read.Bool("isBackSizeToFore");
    info.isTargetEffect = read.Bool("isTargetEffect");
    info.nextID = read.Int("nextID");
    info.affiliationID = read.Int("affiliationID");
    info.autoDelay = read.UnsignedInt("autoDelay");
    info.clickType = GuideInfoManager::ConvertClickType(read.Text("clickType"));
    info.showType = GuideInfoManager::ConvertShowType(read.Text("showType"));
    info.maskType = GuideInfoManager::ConvertMaskType(read.Text("maskType"));
    // Pairs each text field with its key. A field without an entry stays empty; a new entry makes
    // its key mandatory, and records lacking it are then rejected.
    const std::pair<std::string GuideInfo::*, const char*> texts[] = {
        {&GuideInfo::prefab, "prefab"},
        {&GuideInfo::target, "target"},
        {&GuideInfo::dialogAnim, "dialogAnim"},
        {&GuideInfo::dialogText, "dialogText"},
        {&GuideInfo::tipsText, "tipsText"},
        {&GuideInfo::errorText, "errorText"},
        {&GuideInfo::roleAnim, "roleAnim"},
        {&GuideInfo::roleIcon, "roleIcon"},
        {&GuideInfo::fingerAnim, "fingerAnim"},
        {&GuideInfo::captionAnim, "captionAnim"},
        {&GuideInfo::caption, "caption"},
        {&GuideInfo::nativeAnim, "nativeAnim"},
        {&GuideInfo::nativeCaption, "nativeCaption"},
        {&GuideInfo::startFunc, "startFunc"},
        {&GuideInfo::clickFunc, "clickFunc"},
        {&GuideInfo::downFunc, "downFunc"},
        {&GuideInfo::upFunc, "upFunc"},
        {&GuideInfo::pressFunc, "pressFunc"},
        {&GuideInfo::extra, "extra"},
        {&GuideInfo::notes, "notes"},
    };
    for (const auto& [field, key] : texts)
        info.*field = read.Text(key);
    return info;
}

// The order matters: `Load` drops ids that have no definition, so the table must be filled before
// it. Listeners come last, when the state is ready for requests. Without an `Exit` in between, a
// second call keeps the old definitions and logs an error for each repeated id.
void GuideInfoManager::Initialize()
{
    GuideObjectCacheManager::Initialize();
    FillGuideInfo();
    Load();
    State& state = Guides();
    state.guiding.clear();
    state.ended = true;
    state.currentID = 0;
    AddListeners();
}

// Discards the run without saving it or raising the end event. Callers who want the shown steps
// kept call `SaveGuideExit` first.
void GuideInfoManager::Exit()
{
    RemoveListeners();
    State& state = Guides();
    state.currentID = 0;
    state.ended = true;
    state.elements.clear();
    state.unfinished.clear();
    state.guided.clear();
    state.guiding.clear();
    GuideObjectCacheManager::Exit();
}

// Refuses an unknown step, the step already current and, unless `isContinue` is set, a finished
// one. The first two share one log message. With step 5 finished and no current step,
// `ShowGuide(5)` does nothing, while a continue request shows it again.
void GuideInfoManager::ShowGuideImpl(int guideID, bool isContinue)
{
    State& state = Guides();
    const GuideInfo* info = GetGuideInfo(guideID);
    if (!info || guideID == state.currentID)
    {
        LogManager::FormatInfo("GuideInfoManager repeat show guide: id={0} current={1} continue={2}", guideID,
                               state.currentID, BoolText(isContinue));
        return;
    }
    if (!isContinue && IsFinished(guideID))
    {
        LogManager::Debug(fmt::format("GuideInfoManager have been to guide: id={} continue=False", guideID));
        return;
    }
    // Runs before the id is stored, so the begin message logs the previous id, which is 0 when no
    // step was current.
    TriggerBegin();
    state.guiding.push_back(guideID);
    state.currentID = guideID;
    // The record is copied: showing it may reach back into the manager.
    const GuideInfo shown = *info;
    // The current id is already set here, so a nested request for the same step is refused as a
    // repeat.
    shown.Show(false);
}

bool GuideInfoManager::ExistGuide(int guideID)
{
    return GetGuideInfo(guideID) != nullptr;
}

// The pointer leads into the stored definitions and must not be kept past `Exit`, which clears
// them.
const GuideInfo* GuideInfoManager::GetGuideInfo(int guideID)
{
    return guideID >= 1 ? Guides().elements.TryGet(guideID) : nullptr;
}

bool GuideInfoManager::IsFinished(int guideID)
{
    return Guides().guided.contains(guideID);
}

bool GuideInfoManager::IsGuided()
{
    const bool guided = !Guides().guided.empty();
    LogManager::Info("GuideInfoManager is guided( " + BoolText(guided) + " )");
    return guided;
}

// The id is reset last because the end message logs it.
void GuideInfoManager::CurrentGuideEnded()
{
    TriggerEnded();
    ResetCurrentGuideID();
}

// Writes the file at once, so the step survives even if the run is never closed. Resume points are
// not rebuilt here.
void GuideInfoManager::SaveGuideStep(int guideID)
{
    if (!ExistGuide(guideID))
        return;
    AddGuided(guideID);
    Save();
}

// A step counts from the moment it was shown, whether or not the user completed it. When none was
// shown, the file is left untouched.
void GuideInfoManager::SaveGuideExit()
{
    SynchronizationGuides(Guides().guiding);
    Guides().guiding.clear();
}

// Merges the ids into the finished set and removes none, unlike `ForceSynchronizationGuides`. Ids
// without a definition are skipped.
void GuideInfoManager::SynchronizationGuides(const std::vector<int>& guides)
{
    if (guides.empty())
        return;
    // Iterates over a copy, since `SaveGuideExit` passes the manager's own list by reference.
    for (int guideID : std::vector(guides))
    {
        if (ExistGuide(guideID))
            AddGuided(guideID);
    }
    LogManager::Info(
        fmt::format("GuideInfoManager synchronization guides count( {} )", Guides().guided.size()));
    Save();
}

// No list has the same effect as an empty one: all progress is dropped.
void GuideInfoManager::ForceSynchronizationGuides(const std::optional<std::vector<int>>& guides, bool save)
{
    Guides().guided.clear();
    if (guides)
    {
        for (int guideID : *guides)
        {
            if (ExistGuide(guideID))
                AddGuided(guideID);
        }
    }
    LogManager::Info(
        fmt::format("GuideInfoManager force synchronization guides count( {} )", Guides().guided.size()));
    // The old resume points were derived from the replaced set, so they are rebuilt even when
    // nothing is saved.
    FindUnfinishedGuides();
    // An empty set is written too: otherwise the discarded progress would come back at the next start.
    if (save)
        Save(true);
}

GuideClickType GuideInfoManager::ConvertClickType(std::string_view text)
{
    // The index is cast straight to the enum, so the names must follow the order of its values,
    // here and in the two converters below.
    const int index =
        IndexOfName(text, {"auto", "fullscreen", "button", "pointerdown", "pointerup", "pointerpress"});
    return index < 0 ? GuideClickType::Fullscreen : GuideClickType(index);
}

GuideShowType GuideInfoManager::ConvertShowType(std::string_view text)
{
    const int index = IndexOfName(text, {"none", "mask", "clone"});
    return index < 0 ? GuideShowType::None : GuideShowType(index);
}

GuideMaskType GuideInfoManager::ConvertMaskType(std::string_view text)
{
    const int index = IndexOfName(text, {"none", "circle", "rect"});
    return index < 0 ? GuideMaskType::None : GuideMaskType(index);
}

void GuideInfoManager::AddListeners()
{
    // Keeps each handler registered once when `Initialize` runs again; otherwise one event could
    // be handled twice.
    RemoveListeners();
    EventDispatcher::AddEventListener(GuideEvent::ShowGuide, Action(&GuideInfoManager::ShowGuide));
    EventDispatcher::AddEventListener(GuideEvent::ForceGuide, Action(&GuideInfoManager::ForceGuide));
    EventDispatcher::AddEventListener(GuideEvent::ContinueGuide, Action(&GuideInfoManager::ContinueGuide));
}

void GuideInfoManager::RemoveListeners()
{
    EventDispatcher::RemoveEventListener(GuideEvent::ShowGuide, Action(&GuideInfoManager::ShowGuide));
    EventDispatcher::RemoveEventListener(GuideEvent::ForceGuide, Action(&GuideInfoManager::ForceGuide));
    EventDispatcher::RemoveEventListener(GuideEvent::ContinueGuide, Action(&GuideInfoManager::ContinueGuide));
}

void GuideInfoManager::TriggerBegin()
{
    State& state = Guides();
    if (!state.ended)
        return;
    // Set before the event goes out, so a listener that shows a step does not raise a second
    // begin.
    state.ended = false;
    EventDispatcher::TriggerEvent(GuideEvent::GuideBegin);
    LogManager::Info(fmt::format("GuideInfoManager trigger guide begin( {} )", state.currentID));
}

void GuideInfoManager::TriggerEnded()
{
    State& state = Guides();
    if (state.ended)
        return;
    EventDispatcher::TriggerEvent(GuideEvent::GuideEnded);
    state.ended = true;
    LogManager::Info(fmt::format("GuideInfoManager trigger guide ended( {} )", state.currentID));
}

void GuideInfoManager::ResetCurrentGuideID()
{
    Guides().currentID = 0;
}

void GuideInfoManager::AddGuided(int guideID)
{
    Guides().guided.insert(guideID);
}

// The first definition of an id wins. Failures are logged and not passed on, so one bad record
// costs only its own step while the rest of the table still loads.
void GuideInfoManager::AddGuideInfoImpl(int guideID, const Json* record)
{
    State& state = Guides();
    if (!record || guideID < 1 || state.elements.contains(guideID))
    {
        LogManager::Error(
            fmt::format("GuideInfoManager repeat to add the guideID( {} ) or null data!", guideID));
        return;
    }
    try
    {
        // The record is read before the map is touched, so a throw adds no entry.
        state.elements.try_emplace(guideID, ReadGuideInfo(guideID, *record));
    }
    catch (const std::exception& error)
    {
        LogManager::Error(
            fmt::format("GuideInfoManager add the guideID( {} ) exception: {}", guideID, error.what()));
        return;
    }
    LogManager::Debug(fmt::format("GuideInfoManager add the guideID( {} ) finish", guideID));
}

void GuideInfoManager::AddGuideInfo(int guideID)
{
    if (guideID < 1)
        return LogManager::Error(
            fmt::format("GuideInfoManager add the guide info element is invalid: id={}", guideID));
    if (ExistGuide(guideID))
        return LogManager::Error(
            fmt::format("GuideInfoManager repeat to add the guide info element: id={}", guideID));
    SharedJsonTable table;
    if (!JsonAddressParser::TryGetSync(std::string(mc_Filename), table) || !table)
        return LogManager::Error("GuideInfoManager can't find the json file: " + GetInfoFilename());
    const Json* record = table->Get(guideID);
    if (!record)
        return LogManager::Error(fmt::format("GuideInfoManager in the file( {} ) can't find the guideID: {}",
                                             GetInfoFilename(), guideID));
    AddGuideInfoImpl(guideID, record);
}

// Skips the checks for finished and repeated steps and leaves the current id and the list of shown
// steps alone, so `SaveGuideExit` will not mark this step. It still opens a run, which
// `CurrentGuideEnded` must close.
void GuideInfoManager::ForceGuide(int guideID)
{
    const GuideInfo* info = GetGuideInfo(guideID);
    if (!info)
        return;
    TriggerBegin();
    const GuideInfo shown = *info;
    shown.Show(true);
}

// Resumes one chain by its affiliation id. With nothing finished, affiliation 1 starts step 1.
// Otherwise the stored resume point is shown, which is the last finished step before the gap and
// not its successor.
void GuideInfoManager::ContinueGuide(int affiliationID)
{
    State& state = Guides();
    const int first = int(GuideCommonID::First);
    if (state.guided.empty() && affiliationID == first)
    {
        ShowGuideImpl(first, true);
        LogManager::FormatInfo("GuideInfoManager continue first guide: id={0} affiliation={1}", first, first);
        return;
    }
    const int* resumed = state.unfinished.TryGet(affiliationID);
    if (!resumed)
        return;
    // Copied out because showing the step may reach back and change the map that the pointer leads
    // into.
    const int guideID = *resumed;
    // Resume points are finished steps, so without the continue flag this request would be
    // refused.
    ShowGuideImpl(guideID, true);
    LogManager::FormatInfo("GuideInfoManager continue other guide: id={0} affiliation={1}", guideID,
                           affiliationID);
    // Each resume point serves once; a second request finds none until `FindUnfinishedGuides` runs
    // again.
    state.unfinished.erase(affiliationID);
}

void GuideInfoManager::FillGuideInfo()
{
    const std::string key(mc_Filename);
    SharedJsonTable table;
    if (!JsonAddressParser::TryGetSync(key, table) || !table)
        return LogManager::Error("GuideInfoManager can't find the json file: " + GetInfoFilename());
    table->ForEach([](int guideID, const Json& record) { AddGuideInfoImpl(guideID, &record); });
    // Each step now holds its own copy of the values, so the parser's table is no longer needed.
    JsonAddressParser::Remove(key);
}

void GuideInfoManager::FindUnfinishedGuides()
{
    State& state = Guides();
    state.unfinished.clear();
    for (int guideID : state.guided)
    {
        const GuideInfo* info = GetGuideInfo(guideID);
        // Only the edge of a chain qualifies. In the chain 1, 2, 3 of affiliation 7 with 1 and 2
        // finished, step 1 drops out because 2 is finished; step 2 yields the entry 7 to 2 if it
        // allows continuing. If several steps of one affiliation qualify, the last one visited
        // wins.
        if (info && info->nextID >= 1 && !IsFinished(info->nextID) && info->isContinue)
            state.unfinished.insert_or_assign(info->affiliationID, guideID);
    }
}

std::string GuideInfoManager::GetCacheGuideFilename()
{
    // No separator is inserted, so the cache folder must already end with one.
    return SystemConfig::CacheFolder() + GetGuideFilename();
}

// A missing file reads as empty text and leaves no finished steps. Needs the definitions in place,
// as each id is checked against them.
void GuideInfoManager::Load()
{
    State& state = Guides();
    state.guided.clear();
    const std::string path = GetCacheGuideFilename();
    const std::string text = FileUtils::FileExists(path) ? FileUtils::LoadFileText(path) : std::string();
    for (const auto part : std::views::split(std::string_view(text), '\n'))
    {
        const std::string_view line(part.begin(), part.end());
        int guideID = 0;
        // With steps 1 and 2 defined, the text "1\n2\n99\n" gives 1 and 2: 99 has no definition,
        // and the empty part after the last newline is no valid id. Skipped ids also vanish from
        // the file at the next save.
        if (!StringSlice(Trim(line)).TryParseToInt(guideID) || !ExistGuide(guideID))
            continue;
        AddGuided(guideID);
        LogManager::Info(fmt::format("GuideInfoManager load file( {} ) add guideID={}", path, guideID));
    }
    FindUnfinishedGuides();
}

// Rewrites the file from the finished set, one id per line, as in "1\n2\n". An empty set leaves
// the old file as it is unless `evenEmpty` is set, which `ForceSynchronizationGuides` uses to wipe
// stored progress.
void GuideInfoManager::Save(bool evenEmpty)
{
    const State& state = Guides();
    if (state.guided.empty() && !evenEmpty)
        return;
    std::string text;
    for (int guideID : state.guided)
    {
        if (guideID > 0)
            text += fmt::format("{}\n", guideID);
    }
    const std::string path = GetCacheGuideFilename();
    FileUtils::SaveText(path, text);
    LogManager::Info("GuideInfoManager save guide file( " + path + " )");
}

} // namespace Orvane
