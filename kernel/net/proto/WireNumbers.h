#pragma once

#include <string>

namespace google::protobuf
{
class Message;
}

namespace Orvane
{

/// The check that every message from a peer passes before anything takes its numbers: a float or double that
/// is NaN or infinite means nothing on the field, and one taken in would spread to every position, turn or
/// damage that is reckoned from it, and on to every other client that hears of it. Any thread may use it.
class WireNumbers
{
public:
    /// Where the message, or any message within it, holds a float or double that is not finite: the path of
    /// the first such field with its value, such as "transforms[2].rotation.w = nan", or empty when every
    /// one is finite.
    static std::string FindNonFinite(const google::protobuf::Message& message);
};

} // namespace Orvane
