/*
 * Builds an outgoing message as a JSON tree that each object owns alone; copies are deep. The
 * `Add` overloads turn their value into a JSON value and end in `AddValue`, which guards the keys,
 * and `Json` writes the tree out anew at each call.
 */
#include "kernel/net/json/NetSendData.h"

#include "kernel/core/log/LogManager.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Orvane
{

using namespace Engine;

NetSendData::NetSendData() : m_Jo(std::make_unique<Engine::Json>(Engine::Json::object())) {}

NetSendData::NetSendData(const NetSendData& other) : m_Jo(std::make_unique<Engine::Json>(*other.m_Jo)) {}

NetSendData& NetSendData::operator=(const NetSendData& other)
{
    // The copy is complete before the old tree is freed, so assigning a message to itself works,
    // and a failed copy leaves the old content.
    m_Jo = std::make_unique<Engine::Json>(*other.m_Jo);
    return *this;
}

// The move leaves the other message with a null tree; after that it may only be destroyed or
// assigned to.
NetSendData::NetSendData(NetSendData&& other) noexcept = default;

NetSendData& NetSendData::operator=(NetSendData&& other) noexcept = default;

NetSendData::~NetSendData() = default;

NetSendData NetSendData::Array(std::span<const NetSendData> args)
{
    NetSendData data;
    *data.m_Jo = Engine::Json::array();
    for (const NetSendData& element : args)
        data.m_Jo->push_back(*element.m_Jo);
    return data;
}

bool NetSendData::IsArray() const
{
    return m_Jo->is_array();
}

// An empty key returns before the other tests, so it is ignored even in the array form.
void NetSendData::AddValue(std::string_view key, Engine::Json value)
{
    if (key.empty())
        return;
    if (!m_Jo->is_object())
        throw std::invalid_argument("NetSendData holds an array, which has no keys: " + std::string(key));
    // `emplace` would silently keep the old value of a repeated key. With {"a":1}, adding "a"
    // again throws and the message stays {"a":1}.
    if (m_Jo->contains(key))
        throw std::invalid_argument("NetSendData already has the key: " + std::string(key));
    m_Jo->emplace(std::string(key), std::move(value));
}

void NetSendData::Add(std::string_view key, const NetSendData& value)
{
    AddValue(key, *value.m_Jo);
}

void NetSendData::Add(std::string_view key, std::string_view value)
{
    AddValue(key, std::string(value));
}

void NetSendData::Add(std::string_view key, bool value)
{
    AddValue(key, value);
}

// A float arrives here widened, so 0.1f is written as 0.10000000149011612. NaN and infinity are
// written as null.
void NetSendData::Add(std::string_view key, double value)
{
    AddValue(key, value);
}

void NetSendData::AddSigned(std::string_view key, std::int64_t value)
{
    AddValue(key, value);
}

// Kept apart from the signed form so that values above the int64 range, such as
// 18446744073709551615, stay positive.
void NetSendData::AddUnsigned(std::string_view key, std::uint64_t value)
{
    AddValue(key, value);
}

void NetSendData::AddNetID(int id)
{
    // Tested here so that the array form logs instead of throwing in `AddValue`. A second id on
    // the same object still throws.
    if (!m_Jo->is_object())
        return LogManager::Error("NetSendData add net id( " + std::to_string(id) +
                                 " ) failure: no JSON object!");
    AddValue("ID", id);
}

void NetSendData::AddReceiveID(int id)
{
    if (!m_Jo->is_object())
    {
        return LogManager::Error("NetSendData add receive id( " + std::to_string(id) +
                                 " ) failure: no JSON object!");
    }
    AddValue("ReceiveID", id);
}

std::string NetSendData::Json() const
{
    return m_Jo->dump();
}

void NetSendData::Log() const
{
    LogManager::Info("Net =>> " + Json());
}

// Reached when the constructor gets an odd number of arguments: ("a", 1, "b") adds "a", then
// throws for "b", and no message comes into being.
void NetSendData::ThrowLoneKey(std::string_view key)
{
    throw std::invalid_argument("NetSendData has a key without a value: " + std::string(key));
}

} // namespace Orvane
