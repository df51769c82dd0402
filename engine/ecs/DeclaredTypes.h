#pragma once

#include "engine/base/Type.h"

namespace Orvane::Engine
{

/// The declared types below `base` that can be created: library by library, and by full name in each.
inline std::vector<const Type*> CreatableSubclassesOf(const Type& base)
{
    std::vector<const Type*> found;
    for (const std::string& library : TypeRegistry::Libraries())
    {
        for (const Type* const type : TypeRegistry::TypesOf(library))
        {
            if (type->Is(base) && type->CanCreate())
                found.push_back(type);
        }
    }
    return found;
}

} // namespace Orvane::Engine
