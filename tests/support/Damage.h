#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Tests
{

/// Every cut-off form of `intact`, and every form with one byte replaced by a troublesome one.
inline std::vector<std::string> DamagedForms(std::string_view intact)
{
    std::vector<std::string> forms;
    for (std::size_t i = 0; i < intact.size(); ++i)
    {
        forms.emplace_back(intact.substr(0, i));
        for (const char replacement : {'\0', '\x7F', '\xFF', '9'})
            forms.emplace_back(intact)[i] = replacement;
    }
    return forms;
}

} // namespace Orvane::Tests
