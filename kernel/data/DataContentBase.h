#pragma once

#include "kernel/core/json/JsonDataLoader.h"
#include "kernel/core/math/RandomUtils.h"

namespace Orvane
{

struct WeightedContent
{
    int id = 0;
    int weight = 0;
    std::string content;
};

/// A JSON table of texts to draw from, with the members "weight" and "content". `Loader` is the subclass,
/// which names the table.
template <class Loader>
class DataContentBase : public JsonDataLoader<Loader, WeightedContent>
{
public:
    using Data = WeightedContent;

    /// Empty for a missing row, and while the table is filling.
    std::string GetContent(int id) const { return this->GetData(id).content; }

    /// A text drawn by weight; empty without rows.
    std::string GetContent() const
    {
        return m_Weights.empty() ? "" : GetContent(RandomUtils::GetProbabilityInt(m_Weights));
    }

protected:
    void AddData(int id, const Engine::Json& token) override
    {
        const int weight = JsonNodes::To<int>(JsonNodes::Require(token, "weight"));
        this->m_Datas.try_emplace(id,
                                  Data{id, weight, JsonNodes::Text(JsonNodes::Require(token, "content"))});
        m_Weights[id] = weight;
        LogManager::FormatDebug("DataContentBase add the data( {0} ) finish", id);
    }

    void InitializeImpl() override
    {
        std::vector<std::pair<int, int>> entries(m_Weights.begin(), m_Weights.end());
        std::ranges::stable_sort(entries, std::greater(), &std::pair<int, int>::second);
        m_Weights.clear();
        for (const auto& [id, weight] : entries)
            m_Weights[id] = weight;
    }

    void ExitImpl() override { m_Weights.clear(); }

private:
    Engine::OrderedMap<int, int> m_Weights;
};

} // namespace Orvane
