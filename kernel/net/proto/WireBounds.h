#pragma once

#include <cstddef>
#include <optional>

namespace google::protobuf
{
class Descriptor;
} // namespace google::protobuf

namespace Orvane
{

/// What a body of a message type can hold at most, reckoned from its descriptor, so that a peer's message
/// that holds more is refused before it is parsed. The entries of the lists that a body holds are counted in
/// the walk of the number check (`WireNumbers::Verdict::mostEntries`), which reaches the lists of a message's
/// own fields; a list within one of its fields is bounded by neither.
class WireBounds
{
public:
    /// The most bytes that a body of `message` takes, with every number at its widest, each list at `entries`
    /// and each text or bytes field at `longestText`. Throws `std::logic_error` for a message that holds a
    /// text or bytes field when `longestText` is none, or that holds a list within one of its fields.
    static std::size_t LargestBody(const google::protobuf::Descriptor& message, int entries,
                                   std::optional<std::size_t> longestText);
};

} // namespace Orvane
