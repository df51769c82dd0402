#include "kernel/data/tables/LanguageSOConfig.h"

#include "kernel/data/DataSOManager.h"

namespace Orvane::inline Data
{

namespace
{

class LanguageTable final : public LanguageUtils::Table
{
    std::string Get(const Key& key) override
    {
        const auto* table = DataSOManager::Get<LanguageSOConfig>();
        return table ? ContentOf(*table, key) : "";
    }

    void AsyncGet(const Key& key, LanguageUtils::Callback callback) override
    {
        DataSOManager::AsyncGet<LanguageSOConfig>(
            [key, callback](const LanguageSOConfig& table) { callback(ContentOf(table, key)); });
    }

    static std::string ContentOf(const LanguageSOConfig& table, const Key& key)
    {
        const LanguageSOData* row = std::visit([&](const auto& idOrKey) { return table.Get(idOrKey); }, key);
        return row ? row->GetContent() : "";
    }
};

} // namespace

std::shared_ptr<LanguageUtils::Table> LanguageSOConfig::Words()
{
    return std::make_shared<LanguageTable>();
}

const std::string& LanguageSOData::GetContent() const
{
    return LanguageUtils::Choose(cn, en);
}

} // namespace Orvane::inline Data
