#include "game/targets/PriorityBlobManager.h"

#include "kernel/core/json/JsonNodes.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

void TargetFindDataManager::Data::Fill()
{
    std::call_once(m_Fill, [this] {
        const auto count = static_cast<int>(m_PriorityMap.size());
        for (int mode = 0; mode < count; ++mode)
        {
            const auto found = m_PriorityMap.find(mode);
            if (found == m_PriorityMap.end())
                LogManager::FormatError("TargetFindDataManager the data {0} is not continuous: {1}", m_ID,
                                        mode);
            m_Priorities.push_back(found == m_PriorityMap.end() ? -1 : found->second);
        }
    });
}

const std::vector<int>& TargetFindDataManager::Data::Get()
{
    Fill();
    return m_Priorities;
}

std::shared_ptr<TargetFindDataManager::Data> TargetFindDataManager::FindData(int targetID) const
{
    if (IsFilling())
        return nullptr;
    const auto found = m_Records.find(targetID);
    return found == m_Records.end() ? nullptr : found->second;
}

void TargetFindDataManager::AddData(int id, const Json& row)
{
    const int targetID = JsonNodes::To<int>(JsonNodes::Require(row, "targetID"));
    std::shared_ptr<Data>& record = m_Records[targetID];
    if (!record)
        record = std::make_shared<Data>(targetID);
    record->Add(JsonNodes::To<int>(JsonNodes::Require(row, "findMode")),
                JsonNodes::To<int>(JsonNodes::Require(row, "priority")));
    // The loader refuses a row id that it holds already.
    m_Datas[id] = record;
    LogManager::FormatDebug("TargetFindDataManager add the data( {0} ) finish", id);
}

Engine::Blob<PriorityBlob> PriorityBlobManager::Build(int id)
{
    const std::shared_ptr<TargetFindDataManager::Data> record =
        TargetFindDataManager::Instance().FindData(id);
    if (!record)
        return nullptr;
    const std::vector<int>& priorities = record->Get();
    if (priorities.empty())
        return nullptr;
    return Engine::MakeBlob(PriorityBlob{{priorities.begin(), priorities.end()}});
}

Engine::Blob<PriorityBlob> PriorityBlobManager::GetBlob(int id, bool& exist)
{
    exist = false;
    if (id < 1)
    {
        LogManager::FormatError("PriorityBlobManager get blob parameter is invalid: {0}", id);
        return nullptr;
    }
    const std::scoped_lock lock(ms_Locker);
    auto found = ms_Blobs.find(id);
    if (found == ms_Blobs.end())
    {
        Engine::Blob<PriorityBlob> blob = Build(id);
        if (!blob)
            return nullptr;
        found = ms_Blobs.emplace(id, std::move(blob)).first;
    }
    exist = true;
    return found->second;
}

bool PriorityBlobManager::ExistBlob(int id)
{
    const std::scoped_lock lock(ms_Locker);
    return ms_Blobs.contains(id);
}

void PriorityBlobManager::LoadBlob(int id)
{
    const std::scoped_lock lock(ms_Locker);
    if (ms_Blobs.contains(id))
        return;
    if (Engine::Blob<PriorityBlob> blob = Build(id))
        ms_Blobs.emplace(id, std::move(blob));
}

Engine::Blob<PriorityBlob> PriorityBlobManager::LoadNoCacheBlob(int id, bool& exist)
{
    Engine::Blob<PriorityBlob> blob = Build(id);
    exist = blob != nullptr;
    return blob;
}

void PriorityBlobManager::UnloadBlob(int id)
{
    const std::scoped_lock lock(ms_Locker);
    ms_Blobs.erase(id);
}

void PriorityBlobManager::Clear()
{
    const std::scoped_lock lock(ms_Locker);
    ms_Blobs.clear();
}

} // namespace Orvane
