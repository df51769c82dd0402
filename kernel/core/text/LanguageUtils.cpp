/*
 * Keeps one shared language id and one shared table, and answers text lookups through that table.
 * The lookups pass on the key alone, so the choice of language is left to the table. Until
 * `SetTable` has handed one in, `GetContent` gives the empty text and `AsyncContent` drops its
 * callback.
 */
#include "kernel/core/text/LanguageUtils.h"

#include "engine/base/Immortal.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct State
{
    int language = 0;
    std::shared_ptr<LanguageUtils::Table> table;
};

} // namespace

int LanguageUtils::Language()
{
    return Immortal<State>().language;
}

void LanguageUtils::SetLanguage(int id)
{
    Immortal<State>().language = id;
}

const std::string& LanguageUtils::Choose(const std::string& cn, const std::string& en)
{
    // The result refers to one of the arguments, so it must not outlive them.
    return Language() == mc_English ? en : cn;
}

std::shared_ptr<LanguageUtils::Table> LanguageUtils::SetTable(std::shared_ptr<Table> table)
{
    return std::exchange(Immortal<State>().table, std::move(table));
}

std::string LanguageUtils::GetContent(int key)
{
    // This copy keeps the table alive through `Get`, even if `SetTable` swaps it out meanwhile.
    const std::shared_ptr<Table> table = Immortal<State>().table;
    return table && key >= 0 ? table->Get(key) : "";
}

std::string LanguageUtils::GetContent(std::string_view key)
{
    const std::shared_ptr<Table> table = Immortal<State>().table;
    return table && !key.empty() ? table->Get(std::string(key)) : "";
}

void LanguageUtils::AsyncContent(int key, Callback callback)
{
    if (const std::shared_ptr<Table> table = Immortal<State>().table; table && callback && key >= 0)
        table->AsyncGet(key, std::move(callback));
}

void LanguageUtils::AsyncContent(std::string_view key, Callback callback)
{
    if (const std::shared_ptr<Table> table = Immortal<State>().table; table && callback && !key.empty())
        table->AsyncGet(std::string(key), std::move(callback));
}

} // namespace Orvane
