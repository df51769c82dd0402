#pragma once

#include "engine/content/Operation.h"
#include "engine/scene/Object.h"

namespace Orvane::Engine
{

/// A reference to one operation of the content system, whatever its result. Copies are the same reference:
/// whoever receives a handle releases it once, also after a failure. A routine may `co_await` it.
class AnyHandle
{
public:
    /// The empty handle.
    AnyHandle() = default;
    explicit AnyHandle(std::shared_ptr<Operation> operation) : m_Operation(std::move(operation)) {}

    /// False for the empty handle, and once the operation's last reference is released.
    bool IsValid() const { return m_Operation && m_Operation->References() > 0; }

    /// True for the empty handle too, so that nothing waits for it.
    bool IsDone() const { return !m_Operation || m_Operation->IsDone(); }
    OperationStatus Status() const { return m_Operation ? m_Operation->Status() : OperationStatus::None; }
    bool Succeeded() const { return Status() == OperationStatus::Succeeded; }

    /// Why the operation failed.
    std::string Error() const { return m_Operation ? m_Operation->Error() : ""; }
    std::string DebugName() const { return m_Operation ? m_Operation->Name() : "InvalidHandle"; }
    DownloadStatus GetDownloadStatus() const;

    /// How many loads share the operation.
    int ReferenceCount() const { return m_Operation ? m_Operation->References() : 0; }

    /// Blocks until the operation is done.
    void Wait() const;

    /// Does nothing for the empty handle, and logs an error when no reference is left.
    void Release() const;

    bool operator==(const AnyHandle&) const = default;
    std::size_t Hash() const { return std::hash<const Operation*>()(m_Operation.get()); }

protected:
    std::shared_ptr<Operation> m_Operation;
};

template <class R>
class Handle : public AnyHandle
{
public:
    using AnyHandle::AnyHandle;

    /// The default value unless the operation has succeeded and is still referenced.
    R Result() const { return IsValid() && Succeeded() ? ResultOf(static_cast<R*>(nullptr)) : R(); }

    R WaitForCompletion() const
    {
        Wait();
        return Result();
    }

    /// Calls back once: when the operation ends, or in the next frame if it already has.
    void OnCompleted(Action<Handle> callback) const
    {
        if (m_Operation)
            m_Operation->OnDone([callback, handle = *this] { callback(handle); });
    }

private:
    template <class T>
    R ResultOf(Ref<T>*) const
    {
        return static_cast<T*>(m_Operation->FindObject(TypeOf<T>()));
    }

    R ResultOf(void*) const { return static_cast<const ValueOperation<R>&>(*m_Operation).Value(); }
};

template <class T>
using AssetHandle = Handle<Ref<T>>;

} // namespace Orvane::Engine

template <>
struct std::hash<Orvane::Engine::AnyHandle>
{
    std::size_t operator()(const Orvane::Engine::AnyHandle& handle) const { return handle.Hash(); }
};
