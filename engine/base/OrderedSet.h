#pragma once

#include "engine/base/OrderedTable.h"

namespace Orvane::Engine
{

/// A hash set that is walked in the order of insertion. Looking up, inserting and erasing take constant
/// time, and iterators stay valid until their own element is erased.
template <class Key, class Hash = KeyHash<Key>>
class OrderedSet : public Detail::OrderedTable<Key, Key, Hash>
{
public:
    using Detail::OrderedTable<Key, Key, Hash>::OrderedTable;
};

} // namespace Orvane::Engine
