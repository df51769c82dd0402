#pragma once

#include "engine/base/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane
{

/// One received JSON text message; its "ID" selects the callback.
class NetReceiveData
{
public:
    /// Takes the id as given. Throws `JsonError` for a text that is not JSON.
    NetReceiveData(int netID, std::string_view json);

    /// The id from the token's "ID", which must be an integer; else throws `JsonError`.
    explicit NetReceiveData(const Engine::Json& token);

    int NetID() const { return m_NetID; }
    const std::string& Json() const { return m_Src; }
    const Engine::Json& Jtoken() const { return *m_Json; }

    /// The value of `key`, or null.
    const Engine::Json* operator[](std::string_view key) const;

    /// The value of `key` converted to T. A key that the message lacks, or a value of another kind, throws.
    template <class T>
    T Get(std::string_view key) const;

    template <class T>
    bool TryGet(std::string_view key, T& value) const;

    /// A number sent in thousandths.
    float GetFloat(std::string_view key) const { return Get<float>(key) * 0.001f; }

    /// Info "Net( name = id ) <<= text".
    void Log(std::string_view name) const;
    std::string ToString() const { return m_Src; }

private:
    int m_NetID = 0;
    std::shared_ptr<const Engine::Json> m_Json;
    std::string m_Src;
};

extern template int NetReceiveData::Get<int>(std::string_view) const;
extern template std::int64_t NetReceiveData::Get<std::int64_t>(std::string_view) const;
extern template std::uint32_t NetReceiveData::Get<std::uint32_t>(std::string_view) const;
extern template bool NetReceiveData::Get<bool>(std::string_view) const;
extern template float NetReceiveData::Get<float>(std::string_view) const;
extern template double NetReceiveData::Get<double>(std::string_view) const;
extern template std::string NetReceiveData::Get<std::string>(std::string_view) const;
extern template bool NetReceiveData::TryGet<int>(std::string_view, int&) const;
extern template bool NetReceiveData::TryGet<std::int64_t>(std::string_view, std::int64_t&) const;
extern template bool NetReceiveData::TryGet<bool>(std::string_view, bool&) const;
extern template bool NetReceiveData::TryGet<float>(std::string_view, float&) const;
extern template bool NetReceiveData::TryGet<double>(std::string_view, double&) const;
extern template bool NetReceiveData::TryGet<std::string>(std::string_view, std::string&) const;

} // namespace Orvane
