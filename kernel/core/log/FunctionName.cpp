/*
 * Eats a printed signature from the front until its parameter list begins, keeping the last two
 * names met. `Parse` chooses by the next characters, and the helpers shorten the same view as they
 * take or skip a piece.
 */
#include "kernel/core/log/FunctionName.h"

#include <algorithm>
#include <cctype>

namespace Orvane
{
namespace
{

constexpr std::string_view Scope = "::";
constexpr std::string_view AnonymousNamespace = "(anonymous namespace)";
constexpr std::string_view Operator = "operator";

bool IsWordCharacter(char character)
{
    return std::isalnum(static_cast<unsigned char>(character)) || character == '_' || character == '~';
}

std::string_view Take(std::string_view& text, std::size_t length)
{
    const std::string_view taken = text.substr(0, length);
    text.remove_prefix(taken.size());
    return taken;
}

std::string_view TakeWord(std::string_view& text)
{
    // In "operator()()" the word ends at 8, so the search starts at 9 and finds the parenthesis at
    // 10.
    const std::size_t length = std::ranges::find_if_not(text, IsWordCharacter) - text.begin();
    // An operator's name runs up to its parameters; the call operator begins with a parenthesis itself.
    return Take(text, text.substr(0, length) == Operator ? text.find('(', length + 1) : length);
}

void SkipTemplateArguments(std::string_view& text)
{
    // For "<A<B>>" the depth goes 1, 2, 1, 0; unbalanced text is eaten to its end.
    int depth = 0;
    do
    {
        depth += (text.front() == '<') - (text.front() == '>');
        text.remove_prefix(1);
    } while (depth > 0 && !text.empty());
}

} // namespace

FunctionName FunctionName::Parse(std::string_view signature)
{
    FunctionName name;
    // In "void A::B<int>::C(int)" the space drops "void", then the pair becomes A and B, then B
    // and C, and the parenthesis ends the loop. The anonymous namespace is tested first because
    // its own parenthesis would end it too.
    while (!signature.empty())
    {
        if (signature.starts_with(AnonymousNamespace))
            Take(signature, AnonymousNamespace.size());
        else if (signature.starts_with(Scope))
            Take(signature, Scope.size());
        else if (signature.front() == '<')
            SkipTemplateArguments(signature);
        else if (signature.front() == '(' || signature.front() == '[')
            break;
        else if (signature.front() == '{')
            Take(signature, signature.find('}'));
        else if (IsWordCharacter(signature.front()))
            name = {name.method, TakeWord(signature)};
        else if (Take(signature, 1) == " ")
            name = {};
    }
    return name;
}

} // namespace Orvane
