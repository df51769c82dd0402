#pragma once

#include "engine/content/Operation.h"
#include "engine/scene/Object.h"

namespace Orvane::Engine
{

/// A running load from the built-in resources or from an `AssetBundle`. It needs no release, and a routine
/// may `co_await` it. A failure is logged and gives no result.
template <class R>
class LoadRequest
{
public:
    LoadRequest() = default;
    explicit LoadRequest(std::shared_ptr<ValueOperation<R>> operation) : m_Operation(std::move(operation)) {}

    explicit operator bool() const { return m_Operation != nullptr; }
    bool IsDone() const { return !m_Operation || m_Operation->IsDone(); }
    float Progress() const { return m_Operation && IsDone() ? 1.0f : 0.0f; }

    /// Blocks until the load is done.
    R Result() const
    {
        if (!m_Operation)
            return R();
        m_Operation->Wait();
        return m_Operation->Value();
    }

private:
    std::shared_ptr<ValueOperation<R>> m_Operation;
};

class AssetRequest : public LoadRequest<std::vector<Ref<Object>>>
{
public:
    using LoadRequest::LoadRequest;

    /// The first object of the result.
    Ref<Object> GetAsset() const
    {
        const std::vector<Ref<Object>> objects = Result();
        return objects.empty() ? nullptr : objects.front();
    }
};

} // namespace Orvane::Engine
