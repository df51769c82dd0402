/*
 * Sorts the enabled characters into one shared list and answers lookups by name. Enabling adds a
 * character and sorts again, disabling takes it out, and ActiveCharacters drops dead references
 * before it hands out the list itself rather than a copy. A caller that enables or disables
 * characters while iterating over that list therefore invalidates its iterators.
 */
#include "kernel/media/story/RoleCharacter.h"

#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/text/LanguageUtils.h"

#include <algorithm>

namespace Orvane
{
using namespace Engine;

namespace
{

std::vector<Ref<RoleCharacter>>& Characters()
{
    return Immortal<std::vector<Ref<RoleCharacter>>>();
}

/// Names in the order a reader expects: letters of either case together, the case deciding only a tie.
int CompareNames(const std::string& x, const std::string& y)
{
    // "anna" comes before "Bob" here, though plain byte order would put the capital first. "Anna"
    // and "anna" fold to a tie, and the second comparison puts "Anna" first.
    const int folded = ToLower(x).compare(ToLower(y));
    return folded != 0 ? folded : x.compare(y);
}

} // namespace

std::string RoleCharacter::GetNameText() const
{
    return m_NameKey.empty() ? std::string() : LanguageUtils::GetContent(m_NameKey);
}

const std::vector<Ref<RoleCharacter>>& RoleCharacter::ActiveCharacters()
{
    std::erase_if(Characters(), [](const Ref<RoleCharacter>& character) { return !character; });
    return Characters();
}

void RoleCharacter::OnEnable()
{
    std::vector<Ref<RoleCharacter>>& characters = Characters();
    if (std::find(characters.begin(), characters.end(), Ref<RoleCharacter>(this)) == characters.end())
        characters.push_back(this);
    // Characters whose objects share a name compare as 0, and the stable sort keeps them in the
    // order they were in.
    std::stable_sort(
        characters.begin(), characters.end(),
        [](const Ref<RoleCharacter>& x, const Ref<RoleCharacter>& y) { return Compare(x, y) < 0; });
}

void RoleCharacter::OnDisable()
{
    std::erase(Characters(), Ref<RoleCharacter>(this));
}

int RoleCharacter::Compare(const Ref<RoleCharacter>& x, const Ref<RoleCharacter>& y)
{
    // Also catches two nulls, so the next test only meets pairs with exactly one null.
    if (x == y)
        return 0;
    if (!x || !y)
        return !x ? -1 : 1;
    return CompareNames(x->Owner().Name(), y->Owner().Name());
}

int RoleCharacter::PortraitCompareTo(const Ref<Engine::SkeletonData>& x, const Ref<Engine::SkeletonData>& y)
{
    if (x == y)
        return 0;
    if (!x || !y)
        return !x ? 1 : -1;
    return CompareNames(x->Name(), y->Name());
}

std::string RoleCharacter::GetObjectName() const
{
    return Owner().Name();
}

bool RoleCharacter::NameStartsWith(std::string_view matchString) const
{
    return StartsWithIgnoreCase(Owner().Name(), matchString) || StartsWithIgnoreCase(m_NameKey, matchString);
}

bool RoleCharacter::NameMatch(std::string_view matchString) const
{
    return EqualsIgnoreCase(Owner().Name(), matchString) || EqualsIgnoreCase(m_NameKey, matchString);
}

Ref<Engine::SkeletonData> RoleCharacter::GetPortrait(std::string_view portraitString) const
{
    // Without this an empty request would match a portrait that has no name.
    if (portraitString.empty())
        return nullptr;
    for (const Ref<Engine::SkeletonData>& data : m_SkeletonData)
    {
        if (data && EqualsIgnoreCase(data->Name(), portraitString))
            return data;
    }
    return nullptr;
}

} // namespace Orvane
