#pragma once

#include "engine/base/Enum.h"
#include "kernel/core/collections/ListElementContainer.h"

namespace Orvane
{

/// The app's core resources, such as its currency.
class CoreRes
{
public:
    enum class ResID
    {
        Diamond = 1,
    };

    enum class Classify
    {
        None = -1,
        Basic = 0,
        Assist = 1,
    };

    enum class NumType
    {
        Unlimited = 0,
        Limited = 1,
    };

    /// An amount of one resource, written as "1,200,999".
    struct Element : IElement
    {
        int id = 0; ///< A `ResID`.
        int number = 0;
        int limit = 0;

        int ID() const override { return id; }
        std::string ToString() const;

        /// A text that does not read is logged and changes nothing.
        void Parse(std::string_view content);
    };

    using Container = ListElementContainer<Element>;
};
ORVANE_ENUM(CoreRes::ResID, Diamond)
ORVANE_ENUM(CoreRes::Classify, None, Basic, Assist)
ORVANE_ENUM(CoreRes::NumType, Unlimited, Limited)

} // namespace Orvane
