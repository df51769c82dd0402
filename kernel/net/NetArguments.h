#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Orvane
{

/// The bytes of one frame. Shared, because a frame is queued as it is and never copied on its way.
using NetBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

/// One value of a connector's argument list: a text, a frame, a number or a switch.
using NetArgument = std::variant<std::string, NetBytes, int, bool>;

/// The arguments of a connector's `Connect`, `Send` and `SendToSelf`; each kind of connector says what it
/// reads from them.
using NetArguments = std::vector<NetArgument>;

/// Copies `bytes` into a frame.
inline NetBytes MakeNetBytes(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

/// The value at `index` when it has the type `T`, else null.
template <class T>
const T* NetArgumentAt(const NetArguments& arguments, std::size_t index)
{
    return index < arguments.size() ? std::get_if<T>(&arguments[index]) : nullptr;
}

} // namespace Orvane
