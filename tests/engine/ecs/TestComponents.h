/*
 * Small components shared by the tests, which between them cover plain data, empty tags and the
 * enableable, buffer, shared and cleanup kinds, chosen through `Kind`.
 */
#pragma once

#include "engine/ecs/Entity.h"

namespace Orvane::Engine
{

struct Health
{
    int value = 0;

    bool operator==(const Health&) const = default;
};

struct Label
{
    std::string text;
};

struct EnemyTag
{
};

struct Stunned
{
    static constexpr auto Kind = ComponentKind::Enableable;

    int turns = 0;
};

struct DeadTag
{
    static constexpr auto Kind = ComponentKind::Enableable;
};

struct Hit
{
    static constexpr auto Kind = ComponentKind::Buffer;

    int damage = 0;
    Entity source;

    // Passes the member itself, so a visitor that takes a reference can replace the entity in
    // place.
    void VisitEntities(auto visit) { visit(source); }
    bool operator==(const Hit&) const = default;
};

struct Team
{
    static constexpr auto Kind = ComponentKind::Shared;

    int id = 0;

    bool operator==(const Team&) const = default;
};

struct Resource
{
    static constexpr auto Kind = ComponentKind::Cleanup;

    Blob<int> handle;
};

} // namespace Orvane::Engine
