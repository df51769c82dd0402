#pragma once

#include "engine/base/Action.h"

#include <memory>
#include <vector>

namespace Orvane
{

/// Something that can give itself back to its pool.
class IPoolElement
{
public:
    virtual ~IPoolElement() = default;
    virtual void Release() = 0;
};

/// An element that carries its own link in the chain of idle elements.
class IPoolNode : public virtual IPoolElement
{
public:
    virtual bool IsReleased() const = 0;
    virtual void SetRelease(bool release) = 0;
    virtual std::shared_ptr<IPoolNode> GetPrevNode() const = 0;
    virtual void SetPrevNode(std::shared_ptr<IPoolNode> node) = 0;
};

/// An element that wants to know each time it is handed out.
class IRequireInitialize : public virtual IPoolElement
{
public:
    virtual void Initialize() = 0;
};

/// An element that wants to know each time it is taken back.
class IRequireCleanup : public virtual IPoolElement
{
public:
    virtual void Cleanup() = 0;
};

/// The base of what `Pool<T>` keeps. An element that is made by hand needs `std::make_shared` to be pooled.
class PoolElement : public IPoolNode, public std::enable_shared_from_this<PoolElement>
{
public:
    using ReleaseFuncs = std::vector<Engine::Action<IPoolElement&>>;

    PoolElement(const PoolElement&) = delete;
    PoolElement& operator=(const PoolElement&) = delete;

    bool IsReleased() const override { return m_Released; }
    void SetRelease(bool release) override { m_Released = release; }
    std::shared_ptr<IPoolNode> GetPrevNode() const override { return m_PrevNode; }
    void SetPrevNode(std::shared_ptr<IPoolNode> node) override { m_PrevNode = std::move(node); }

    /// Goes back to the pool of its own class. Does nothing while there is no such pool, or when it is there.
    void Release() override;

    /// What the next release will call, in order.
    ReleaseFuncs& GetReleaseFunc() { return m_Releases; }
    void SetReleaseFunc(ReleaseFuncs funcList) { m_Releases = std::move(funcList); }

    /// True while the element is in use.
    explicit operator bool() const { return !IsReleased(); }

protected:
    PoolElement() = default;

private:
    bool m_Released = false;
    std::shared_ptr<IPoolNode> m_PrevNode;
    ReleaseFuncs m_Releases;
};

} // namespace Orvane
