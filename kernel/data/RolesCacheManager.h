#pragma once

#include "engine/base/Action.h"

#include <memory>

namespace Orvane
{

/// Role entries by unique id. The game-logic module may ask for them, but nothing adds any.
class RolesCacheManager
{
public:
    RolesCacheManager() = delete;

    struct Element
    {
        void Release() {}
    };

    /// Always misses.
    static bool Get(int uniqueID, std::shared_ptr<Element>& element);

    /// Calls back inside the call when the entry is there, and otherwise never.
    static void AsyncGet(int uniqueID, const Engine::Action<std::shared_ptr<Element>>& callback);
    static void Clear();
};

} // namespace Orvane
