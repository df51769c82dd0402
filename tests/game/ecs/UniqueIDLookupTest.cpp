/*
 * Checks that UniqueIDLookup turns the ids found in mailbox buffers into entities. Fill collects
 * the ids through a function that reads them from each element, and the index operator then
 * answers with the first carrier in query order, or a null entity if the query holds none. The
 * expected carrier of a shared id is found by a walk of the same query, so the tests assume
 * nothing about its order.
 */
#include "game/core/identity/UniqueIDLookup.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Query.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/sync/TransformComponents.h"
#include "tests/support/KernelTest.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

class UniqueIDLookupTest : public KernelTest
{
protected:
    UniqueIDLookupTest()
    {
        // Two entities share id 2; the one with id 3 is being removed, so the query leaves it out.
        for (const std::uint32_t id : {1u, 2u, 2u, 3u, 4u})
            m_Carriers.push_back(m_Entities.Create(UniqueIDComponent{id}));
        // Index 3 is the carrier of id 3, because the duplicate 2 shifts the later ids by one
        // place.
        m_Entities.Add<RemoveTag>(m_Carriers[3]);
    }

    /// The first entity of the query in its order that carries `id`, walked by hand.
    Entity FirstCarrier(std::uint32_t id) const
    {
        Entity first;
        m_Query.ForEach([&](Entity entity, const UniqueIDComponent& carried) {
            // A default Entity tests as false, so only the first match is stored while the walk
            // goes on over the rest.
            if (!first && carried.identify == id)
                first = entity;
        });
        return first;
    }

    // Declared before m_Query, which is built from it: members are initialised in the order of
    // their declaration.
    EntityManager m_Entities;
    std::vector<Entity> m_Carriers;
    Query<const UniqueIDComponent, Without<RemoveTag>> m_Query{m_Entities};
};

TEST_F(UniqueIDLookupTest, AnswersTheFirstCarrierInQueryOrderOfEachIdOfTheMailboxes)
{
    const Entity mailboxes[] = {m_Entities.Create(Buffer<TransformBufElement>{}),
                                m_Entities.Create(Buffer<TransformBufElement>{})};
    // Id 9 has no carrier, and id 2 is asked for again in the second mailbox.
    for (const std::uint32_t id : {2u, 1u, 9u})
        m_Entities.Append(mailboxes[0], TransformBufElement{.uniqueID = id});
    for (const std::uint32_t id : {3u, 2u})
        m_Entities.Append(mailboxes[1], TransformBufElement{.uniqueID = id});
    UniqueIDLookup lookup;
    lookup.Fill<TransformBufElement>(m_Entities, mailboxes, m_Query,
                                     [](const TransformBufElement& transform) { return transform.uniqueID; });

    // Id 3 is asked for and has a carrier, but RemoveTag keeps that one out of the query, so the
    // answer is null just as for 9.
    const struct
    {
        std::uint32_t id;
        Entity expected;
    } cases[] = {
        {1, m_Carriers[0]},
        {2, FirstCarrier(2)},
        {3, Entity{}},
        {9, Entity{}},
        // Not asked for, as an entry appended during a drain: found by a walk of its own.
        {4, m_Carriers[4]},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(lookup[id], expected) << "id " << id;
}

TEST_F(UniqueIDLookupTest, ForgetsTheFrameBeforeAtTheNextFill)
{
    const Entity mailbox = m_Entities.Create(Buffer<TransformBufElement>{});
    m_Entities.Append(mailbox, TransformBufElement{.uniqueID = 1});
    UniqueIDLookup lookup;
    const auto fill = [&] {
        lookup.Fill<TransformBufElement>(
            m_Entities, {&mailbox, 1}, m_Query,
            [](const TransformBufElement& transform) { return transform.uniqueID; });
    };
    fill();
    ASSERT_EQ(lookup[1], m_Carriers[0]);

    // The mailbox still asks for id 1. If the second Fill kept the old answer, the lookup would
    // return the handle of a destroyed entity.
    m_Entities.Destroy(m_Carriers[0]);
    fill();
    EXPECT_EQ(lookup[1], Entity{});
}

} // namespace
} // namespace Orvane::Tests
