#pragma once

#include "engine/base/Enum.h"
#include "engine/base/OrderedMap.h"

#include <vector>

namespace Orvane
{

/// The kind of a node. An element's tag is the kind's name in any case.
enum class BehaviorTagType
{
    Root = 0, ///< The record above a tree's top node, or a node whose tag is unknown.
    Service = 1,
    Selector = 2,
    Sequence = 3,
    Parallel = 4,
    BlackboardCondition = 5,
    Condition = 6,
    Action = 7,
    StateAction = 8,
    WaitUntilEnded = 9,
    WaitForCondition = 10,
    Wait = 11,
    Observer = 12,
    Succeeder = 13,
    Failer = 14,
    DebugAction = 15,
};
ORVANE_ENUM(BehaviorTagType, Root, Service, Selector, Sequence, Parallel, BlackboardCondition, Condition,
            Action, StateAction, WaitUntilEnded, WaitForCondition, Wait, Observer, Succeeder, Failer,
            DebugAction)

/// A node of a behaviour tree as its table describes it. The game logic turns it into something that runs.
struct BehaviorParseNode
{
    BehaviorTagType Tag = BehaviorTagType::Root;
    std::optional<std::string> ActionData; ///< Only for the three kinds of action and for `Wait`.
    Engine::OrderedMap<std::string, std::string> Parameters;
    std::vector<BehaviorParseNode> Children;

    bool IsEmptyOfParameters() const { return Parameters.empty(); }
    bool IsEmptyOfChildren() const { return Children.empty(); }
};

} // namespace Orvane
