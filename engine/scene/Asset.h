#pragma once

#include "engine/base/Value.h"
#include "engine/scene/Object.h"

namespace Orvane::Engine
{

/// An object that belongs to no scene: a texture, a mesh, a sound, a table. It lives until it is destroyed.
class Asset : public Object
{
public:
    template <std::derived_from<Asset> T, class... Args>
    static Ref<T> Create(Args&&... args)
    {
        MakeTypeKnown<T>();
        return Adopt(std::unique_ptr<T>(new T(std::forward<Args>(args)...)));
    }

    /// Empty when the type is no asset or cannot be created.
    static Ref<Asset> Create(const Type& type);

protected:
    Asset() = default;

private:
    /// Gives back what the asset holds outside its own memory. Runs once, inside `DestroyNow`.
    virtual void OnDestroy() {}

    void Dismantle() final;

    bool m_Dismantled = false;

    ORVANE_TYPE(Asset, Object)
};

/// A plain described record as an asset. Whoever shares the record may keep it beyond the asset's life.
class DataAsset final : public Asset
{
public:
    explicit DataAsset(Value data) : m_Data(std::move(data)) {}

    const Value& Data() const { return m_Data; }

    /// Null when the record is no `T`.
    template <class T>
    std::shared_ptr<T> Get() const
    {
        return m_Data.Share<T>();
    }

private:
    Value m_Data;

    ORVANE_TYPE(DataAsset, Asset)
};

extern template const Type& TypeOf<Asset>();
extern template const Type& TypeOf<DataAsset>();

} // namespace Orvane::Engine
