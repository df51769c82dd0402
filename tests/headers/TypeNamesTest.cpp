/*
 * Collects the described types of three libraries into one map keyed by full name, so that a name
 * described twice shows up as a failed insertion.
 */
#include "engine/base/Type.h"

#include <gtest/gtest.h>

#include <map>

namespace Orvane::Tests
{
namespace
{

TEST(TypeNamesTest, EveryDescribedTypeOfTheLibrariesHasAFullNameOfItsOwn)
{
    std::map<std::string, std::string> libraryOf;
    std::size_t types = 0;
    for (const char* library : {"Orvane.Engine", "Orvane.Kernel", "Orvane.NonHot"})
    {
        for (const Engine::Type* type : Engine::TypeRegistry::TypesOf(library))
        {
            ++types;
            // On a duplicate the earlier entry stays in place, so the message can name both
            // libraries.
            const auto [found, added] = libraryOf.try_emplace(type->fullName, library);
            EXPECT_TRUE(added) << type->fullName << " is described by " << found->second << " and "
                               << library;
        }
    }
    // Empty registries would otherwise pass without comparing anything.
    EXPECT_GT(types, 100u);
}

} // namespace
} // namespace Orvane::Tests
