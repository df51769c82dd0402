#pragma once

#include "engine/math/Vector.h"
#include "kernel/core/math/AxisPair.h"
#include "kernel/core/pools/PoolElement.h"

namespace Orvane
{

/// A point in space, with its projections onto the three planes.
class IVertex
{
public:
    virtual ~IVertex() = default;

    virtual Engine::Vector3 GetPos() const = 0;
    virtual void SetPos(const Engine::Vector3& pos) = 0;
    virtual Engine::Vector2 GetXY() const = 0;
    virtual Engine::Vector2 GetXZ() const = 0;
    virtual Engine::Vector2 GetYZ() const = 0;

    /// `XYZ` projects onto the ground plane, like `XZ`.
    virtual Engine::Vector2 Pair(AxisPair pair) const = 0;
};

/// A pooled point.
class Vertex : public PoolElement, public IVertex
{
public:
    Vertex() = default;
    explicit Vertex(const Engine::Vector3& pos) : m_Pos(pos) {}
    Vertex(float x, float y, float z) : m_Pos(x, y, z) {}

    Engine::Vector3 GetPos() const override { return m_Pos; }
    void SetPos(const Engine::Vector3& pos) override { m_Pos = pos; }
    Engine::Vector2 GetXY() const override { return {m_Pos.x, m_Pos.y}; }
    Engine::Vector2 GetXZ() const override { return {m_Pos.x, m_Pos.z}; }
    Engine::Vector2 GetYZ() const override { return {m_Pos.y, m_Pos.z}; }

    Engine::Vector2 Pair(AxisPair pair) const override
    {
        if (pair == AxisPair::XY)
            return GetXY();
        return pair == AxisPair::YZ ? GetYZ() : GetXZ();
    }

    operator Engine::Vector3() const { return m_Pos; }

protected:
    Engine::Vector3 m_Pos;
};

} // namespace Orvane
