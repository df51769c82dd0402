#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Finds topics: words after a marker, such as "#fun". Lengths count the UTF-16 units of the word.
///
/// Both finders replace `topics`, markers included, and tell whether there are any. They return false and
/// leave the list alone unless 1 <= `minlength` < `maxlength` and the input is longer than `minlength` + 1.
class StringUtils
{
public:
    /// White space, punctuation and symbols.
    static bool IsTerminator(char32_t c);

    /// A topic ends at "_", and a word that is too long is cut.
    static bool FindTopics(std::string_view input, std::vector<std::string>& topics, int minlength = 2,
                           int maxlength = 30, char16_t symbol = u'#');

    /// A topic may hold "_", and a word that is too long is none.
    static bool FindTopicsByRegex(std::string_view input, std::vector<std::string>& topics, int minlength = 2,
                                  int maxlength = 30, char16_t symbol = u'#');
};

} // namespace Orvane
