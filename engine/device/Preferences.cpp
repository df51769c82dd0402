/*
 * Keeps the preferences as text in an ordered map that mirrors one file. Reads go through Find and
 * writes through Change; both take the mutex and call Load first, which fills the map when the
 * file's path is new. Change then writes the whole map back, and numbers pass through the string
 * functions as text.
 */
#include "engine/device/Preferences.h"

#include "engine/base/Console.h"
#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Text.h"

#include <iomanip>
#include <mutex>
#include <sstream>

namespace Orvane::Engine
{

namespace
{

using Values = OrderedMap<std::string, std::string>;

/// The file has a quoted key and a quoted value on each line.
struct State
{
    std::mutex mutex;
    std::string path;
    Values values;

    Values& Load()
    {
        const std::string wanted = Device::HomeFolder() + "/Preferences.txt";
        // The file is read only when the path differs from the last one, so later calls cost no
        // disk access. If the home folder changes during the run, the old values are dropped and
        // the new folder's file is read.
        if (std::exchange(path, wanted) != wanted)
        {
            values.clear();
            // A missing or unreadable file counts as an empty one, and reading stops at the first
            // pair that does not parse.
            std::istringstream file(Files::TryRead(path).value_or(""));
            for (std::string key, value; file >> std::quoted(key) >> std::quoted(value);)
                values[key] = value;
        }
        return values;
    }

    void Save() const
    {
        std::ostringstream file;
        for (const auto& [key, value] : values)
            file << std::quoted(key) << ' ' << std::quoted(value) << '\n';
        Files::WriteAtomically(path, file.view());
    }
};

std::optional<std::string> Find(std::string_view key)
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    const std::string* value = state.Load().TryGet(key);
    // The value is copied out while the lock is held, since another thread may change or erase the
    // entry as soon as it is released.
    return value ? std::optional(*value) : std::nullopt;
}

template <class Edit>
bool Change(Edit edit)
{
    try
    {
        State& state = Immortal<State>();
        const std::scoped_lock lock(state.mutex);
        // The edit reaches the map before the file is written, so a failed write returns false but
        // later reads still see the new value.
        edit(state.Load());
        state.Save();
        return true;
    }
    catch (const std::filesystem::filesystem_error& error)
    {
        Console::Exception(error);
        return false;
    }
}

} // namespace

bool Preferences::Has(std::string_view key)
{
    return Find(key).has_value();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback)
{
    return Find(key).value_or(std::string(fallback));
}

int Preferences::GetInt(std::string_view key, int fallback)
{
    return ParseNumber<int>(GetString(key)).value_or(fallback);
}

bool Preferences::SetString(std::string_view key, std::string_view value)
{
    return Change([&](Values& values) { values[key] = value; });
}

bool Preferences::SetInt(std::string_view key, int value)
{
    return SetString(key, ToText(value));
}

bool Preferences::Delete(std::string_view key)
{
    return Change([&](Values& values) { values.erase(key); });
}

} // namespace Orvane::Engine
