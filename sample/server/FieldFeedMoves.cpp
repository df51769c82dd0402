// The moves on the field: how the server walks its units and roamers round the map's blocks and sends their
// transforms, and how it takes the moves that clients report and relays them to the others.

#include "sample/server/FieldFeed.h"

#include "engine/math/Rotation.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldLayout.h"
#include "sample/server/FieldFeedShared.h"
#include "sample/server/MatchContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Orvane::Sample
{

using namespace Engine;
using namespace FeedShared;

bool FieldFeed::TakePlayerStep(int client, Client& mover, const Vector3& position)
{
    if (mover.lastAt)
    {
        const double elapsed = m_Now - mover.lastAtTime;
        const float moved = GroundDistance(*mover.lastAt, position);
        const float believed =
            MatchContent::mc_FastestPlayer * static_cast<float>(elapsed) + MatchContent::mc_StepSlack;
        const bool home =
            GroundDistance(position, FieldLayout::StartOf(mover.player)) <= MatchContent::mc_StepSlack;
        if (moved > believed && !home && mover.placing)
            return false;
        if (moved > believed && !home)
        {
            // The last believed place stays, so that the player is believed again once it could have got
            // there.
            Refuse(client, fmt::format("the transform of unit {}", mover.player),
                   fmt::format("it moved {:.1f} in {:.2f} s, faster than a player runs", moved, elapsed));
            return false;
        }
    }
    mover.placing = false;
    mover.lastAt = position;
    mover.lastAtTime = m_Now;
    StandAt(mover.atFlags, position, m_Now);
    return true;
}

bool FieldFeed::TakeCartStep(int client, std::uint32_t uniqueID, const Vector3& position)
{
    const auto owned = m_Owned.find(uniqueID);
    Walker* drive = WalkerOf(uniqueID);
    if (owned == m_Owned.end() || owned->second.kind != Kind::Minecart || drive == nullptr)
        return true;
    Owned& cart = owned->second;
    const std::optional<CartMeasure> measure = CartOf(cart.level);
    const float speed = measure ? measure->speed : 0.0f;
    // What it may move at once fills up as fast as it drives, and holds what it drives in a bunch of reports
    // and a step besides, for their unsteady spacing: a report that it moved further than that since it was
    // last believed is refused, and it is believed again from where it was once it could have got there.
    const float most = speed * MatchContent::mc_CartBunchSeconds + MatchContent::mc_CartSlack;
    cart.stride = cart.strideAt
                      ? std::min(most, cart.stride + speed * static_cast<float>(m_Now - *cart.strideAt))
                      : most;
    cart.strideAt = m_Now;
    const float moved = GroundDistance(drive->position, position);
    // A client that was handed it puts it where the server holds it once it hears so, and reports it within a
    // second's drive of there; what it reported from elsewhere before that is dropped.
    if (cart.placing && !(moved <= speed + MatchContent::mc_CartSlack))
        return false;
    if (!(moved <= cart.stride))
    {
        Refuse(client, fmt::format("the transform of minecart {}", uniqueID),
               fmt::format("it moved {:.1f} at once, and one of level {} drives {:.1f} at most by now", moved,
                           cart.level, cart.stride));
        return false;
    }
    cart.stride -= moved;
    cart.placing = false;
    // A minecart that its runner reports at the mine mines there from then on.
    if (measure && !cart.minedFrom &&
        GroundDistance(position, MinePlace()) <= measure->reach + MatchContent::mc_CartSlack)
        cart.minedFrom = m_Now;
    return true;
}

void FieldFeed::Walk(Walker& walker, float deltaTime)
{
    if (walker.reported || walker.uniqueID == 0 || walker.fellAt >= 0.0)
        return;
    float step = walker.speed * deltaTime;
    while (walker.next < walker.route.size())
    {
        const Vector3 toPoint = walker.route[walker.next] - walker.position;
        const float distance = glm::length(toPoint);
        if (distance > step)
        {
            walker.position += toPoint * (step / distance);
            // A minecart that the server drives faces the way it goes.
            if (walker.shuttle)
                walker.rotation = LookRotation(toPoint);
            return;
        }
        walker.position = walker.route[walker.next++];
        step -= distance;
    }
    PickWaypoint(walker);
}

void FieldFeed::PickWaypoint(Walker& walker)
{
    const float limit = FieldLayout::mc_HalfSide - 1.0f;
    Vector3 destination{0.0f};
    if (walker.shuttle)
        destination = walker.waypoint == *walker.shuttle ? walker.home : *walker.shuttle;
    else if (walker.reach > 0.0f)
    {
        const float x = walker.home.x + m_Random.NextFloat(-walker.reach, walker.reach);
        const float z = walker.home.z + m_Random.NextFloat(-walker.reach, walker.reach);
        destination = Vector3(std::clamp(x, -limit, limit), 0.0f, std::clamp(z, -limit, limit));
    }
    else
    {
        const bool left = FieldLayout::TeamOf(walker.uniqueID) == 1;
        const float x =
            left ? m_Random.NextFloat(-limit, mc_Overreach) : m_Random.NextFloat(-mc_Overreach, limit);
        destination = Vector3(x, 0.0f, m_Random.NextFloat(-limit, limit));
    }
    walker.waypoint = destination;
    RouteTo(walker, destination);
}

void FieldFeed::RouteTo(Walker& walker, const Vector3& destination)
{
    walker.route = m_Map.Route(walker.position, m_Map.FreePlace(destination));
    walker.next = 0;
}

void FieldFeed::SendTransforms()
{
    const std::size_t total = m_Units.size() + m_Roamers.size();
    if (total == 0)
        return;
    m_SendCursor %= total;
    msg::SyncTransforms_S2C message;
    std::size_t size = mc_HeaderSize;
    for (std::size_t visited = 0; visited < total; ++visited)
    {
        const Walker& walker =
            m_SendCursor < m_Units.size() ? m_Units[m_SendCursor] : m_Roamers[m_SendCursor - m_Units.size()];
        if (!walker.reported && walker.uniqueID != 0)
        {
            msg::NetTransform transform;
            transform.set_uniqueid(walker.uniqueID);
            SetVector(transform.mutable_position(), walker.position);
            SetRotation(transform.mutable_rotation(), walker.rotation);
            transform.set_scale(1.0f);
            const std::size_t grown =
                size + EntryBytes(msg::SyncTransforms_S2C::kTransformsFieldNumber, transform);
            if (grown > mc_SendBudget)
                break;
            size = grown;
            *message.add_transforms() = std::move(transform);
        }
        m_SendCursor = (m_SendCursor + 1) % total;
    }
    if (message.transforms_size() > 0)
        Broadcast(ToFrame(msg::ID_SyncTransforms_S2C, message));
}

void FieldFeed::TakeTransforms(int client, Client& sender, const msg::SyncTransforms_C2S& report)
{
    for (const msg::NetTransform& transform : report.transforms())
    {
        ++m_Reported;
        ++m_ReportedSinceLog;
        const msg::NetVector3& position = transform.position();
        if (!HandedTo(sender, transform.uniqueid()))
        {
            Refuse(client, fmt::format("the transform of unit {}", transform.uniqueid()),
                   fmt::format("its player is {}, and it was handed no such unit", sender.player));
            continue;
        }
        // The client's steering holds what it moves within the field's square, and its reports a step beside
        // that at most.
        const float edge = FieldLayout::mc_HalfSide + MatchContent::mc_StepSlack;
        const float height = FieldLayout::mc_HalfSide * 2.0f;
        if (!InRange(position.x(), -edge, edge) || !InRange(position.y(), -height, height) ||
            !InRange(position.z(), -edge, edge))
        {
            Refuse(client, fmt::format("the transform of unit {}", transform.uniqueid()),
                   "it is off the field");
            continue;
        }
        const Vector3 at(position.x(), position.y(), position.z());
        if (transform.uniqueid() == sender.player && !TakePlayerStep(client, sender, at))
            continue;
        if (transform.uniqueid() != sender.player && !TakeCartStep(client, transform.uniqueid(), at))
            continue;
        if (Walker* walker = WalkerOf(transform.uniqueid()))
        {
            walker->position = at;
            const msg::NetQuaternion& rotation = transform.rotation();
            const Quaternion turned(rotation.w(), rotation.x(), rotation.y(), rotation.z());
            // What a joining client is told later is a sound turn; a rotation that is no number keeps the
            // last.
            if (std::isfinite(glm::dot(turned, turned)))
                walker->rotation = Normalized(turned);
        }
        // Only the latest move of a unit goes on, however many the frame holds.
        Relay& relay = m_Relays[transform.uniqueid()];
        relay.sender = client;
        relay.transform = transform;
        relay.waiting = true;
        sender.movesWaiting = true;
    }
    RelayMoves();
}

void FieldFeed::RelayMoves(std::optional<int> of)
{
    msg::SyncTransforms_S2C due;
    std::vector<int> senders;
    for (auto& [uniqueID, relay] : m_Relays)
    {
        if (!relay.waiting || (of ? relay.sender != *of : m_Now < relay.nextAt))
            continue;
        relay.waiting = false;
        relay.nextAt = m_Now + mc_RelayInterval;
        *due.add_transforms() = relay.transform;
        senders.push_back(relay.sender);
    }
    // Whose moves still wait.
    for (auto& [id, client] : m_Clients)
        client.movesWaiting = false;
    for (const auto& [uniqueID, relay] : m_Relays)
    {
        if (relay.waiting)
            if (const auto found = m_Clients.find(relay.sender); found != m_Clients.end())
                found->second.movesWaiting = true;
    }
    if (due.transforms_size() == 0)
        return;
    // Every other client sees the moves, but for those of what it moves itself: the minecart of its team. The
    // clients that move none of them share one frame.
    const Frame whole = ToFrame(msg::ID_SyncTransforms_S2C, due);
    for (const auto& [id, other] : m_Clients)
    {
        if (!other.joined)
            continue;
        msg::SyncTransforms_S2C seen;
        for (int index = 0; index < due.transforms_size(); ++index)
        {
            const msg::NetTransform& transform = due.transforms(index);
            if (senders[static_cast<std::size_t>(index)] != id && !HandedTo(other, transform.uniqueid()))
                *seen.add_transforms() = transform;
        }
        if (seen.transforms_size() == due.transforms_size())
            other.send(whole);
        else if (seen.transforms_size() > 0)
            other.send(ToFrame(msg::ID_SyncTransforms_S2C, seen));
    }
}

} // namespace Orvane::Sample
