#pragma once

#include "engine/base/Action.h"

#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Orvane
{

/// The current language, and the texts of the language table in it. Main thread only.
class LanguageUtils
{
public:
    using Callback = Engine::Action<const std::string&>;

    /// The way to the language table, which is loaded by a higher layer. A missing row is the empty text.
    class Table
    {
    public:
        using Key = std::variant<int, std::string>;

        virtual ~Table() = default;
        virtual std::string Get(const Key& key) = 0;
        virtual void AsyncGet(const Key& key, Callback callback) = 0;
    };

    /// Every other number, and the initial 0, is Chinese.
    static constexpr int mc_English = 1;

    static int Language();
    /// Texts that are already shown stay as they are.
    static void SetLanguage(int id);

    /// The one of a row's two texts that is in the current language.
    static const std::string& Choose(const std::string& cn, const std::string& en);

    /// The language table's own is one of the kernel's hand-ins (`KernelHandIns`). Gives back the table that
    /// it replaces, so that a test that sets its own puts that one back.
    static std::shared_ptr<Table> SetTable(std::shared_ptr<Table> table);

    /// Empty for a negative id, an empty key, a missing row or a missing table. May block to load the table.
    static std::string GetContent(int key);
    static std::string GetContent(std::string_view key);

    /// Never calls back for a negative id, an empty key or a missing table.
    static void AsyncContent(int key, Callback callback);
    static void AsyncContent(std::string_view key, Callback callback);
};

} // namespace Orvane
