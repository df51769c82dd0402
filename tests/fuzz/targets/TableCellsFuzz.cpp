/*
 * Runs the parsers of table cells over each input. The first byte selects one typed parse from an
 * array of function pointers; the remaining text then goes through the date, time, map and decimal
 * parsers whatever that byte was.
 */
#include "engine/base/DateTime.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "kernel/core/runtime/Decimal.h"
#include "kernel/core/text/StringConverter.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <array>
#include <cstdlib>

ORVANE_FUZZ_INITIALIZE

namespace
{

using namespace Orvane;

// Each instantiation has the same signature whatever T is, which lets g_Kinds hold them in one
// array.
template <class T>
void Cell(std::string_view text)
{
    Fuzz::Feed([&] { StringConverter::ParseValue<T>(text); });
}

/// The kinds of value that a table's cells hold; the first byte picks one.
const std::array<void (*)(std::string_view), 16> g_Kinds = {
    &Cell<bool>,
    &Cell<int>,
    &Cell<std::int64_t>,
    &Cell<std::uint32_t>,
    &Cell<float>,
    &Cell<double>,
    &Cell<std::string>,
    &Cell<Engine::DateTime>,
    &Cell<Engine::Vector2>,
    &Cell<Engine::Vector3>,
    &Cell<Engine::Vector2Int>,
    &Cell<Engine::Quaternion>,
    &Cell<Engine::Color>,
    &Cell<std::vector<int>>,
    &Cell<std::vector<std::string>>,
    &Cell<Decimal>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    // The modulo keeps the index in range: a first byte of 18 gives 18 % 16 = 2, the std::int64_t
    // cell.
    g_Kinds[data[0] % g_Kinds.size()](text);
    Fuzz::Feed([&] { Engine::DateTime::Parse(text); });
    Fuzz::Feed([&] { Engine::DateTime::ParseExact(text, "yyyy-MM-dd HH:mm:ss"); });
    Fuzz::Feed([&] { StringConverter::ParseTime(text); });
    Fuzz::Feed([&] { StringConverter::ParseMapIntFloat(text); });
    Fuzz::Feed([&] { StringConverter::ParseMapStringInt(text); });
    return Fuzz::Feed([&] {
        // A number that reads gives its text, and that text reads back as the same number.
        if (const std::optional<Decimal> number = Decimal::Parse(text))
        {
            const std::optional<Decimal> again = Decimal::Parse(number->ToString());
            // The comparison is between texts, so a second parse that fails or prints differently
            // aborts.
            if (!again || again->ToString() != number->ToString())
                std::abort();
        }
    });
}
