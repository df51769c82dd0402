#pragma once

#include "engine/base/AtLoad.h"
#include "engine/ecs/World.h"
#include "kernel/world/ecs/SystemGroupBase.h"

#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// The signature of this function, which the compiler spells with the argument fully qualified because the
/// function stands outside every namespace.
template <class T>
constexpr const char* OrvaneSignatureOf()
{
    return std::source_location::current().function_name();
}

namespace Orvane
{

// A feature puts its systems into the game's groups from its own registration unit, one source file of its
// folder, by declaring runs at namespace scope:
//
//     const GroupRun<CommonLogicGroup, After<PathRandomSystem>, HitSystem, HittedSystem> hits;
//
// A run is a list of members of one group, created in list order, that stands at the start of the group or
// right after a member that another run names. Runs placed at the same spot follow one another in the order
// of their first members' names, so the result never depends on the order in which the registration units
// load. The order of creation is also the order of update between members that no mark and no pair orders;
// marks and pairs stay in the systems' constructors.

/// Places a run at the start of its group.
struct AtStart
{
};

/// Places a run right after `Anchor`, a member of the same group. The anchor need only be declared, so a
/// feature names another feature's system without including its header.
template <class Anchor>
struct After
{
};

/// A member that the group adds with `AddManaged` and removes with `RemoveManaged`, through
/// `SystemGroupExtensions`.
template <class System>
struct Managed
{
};

/// A member that the group removes with its others but never creates: whoever needs it adds it.
template <class System>
struct RemoveOnly
{
};

namespace Detail
{

std::string ClassNameFrom(std::string_view functionName);

} // namespace Detail

/// The namespace-qualified name of a class, spelt as `Engine::System::Name` spells it ("Orvane.HitSystem"),
/// also while the class is only declared.
template <class T>
std::string ClassName()
{
    return Detail::ClassNameFrom(OrvaneSignatureOf<T>());
}

/// One member of a run, as the group fills and empties itself with it.
struct GroupMember
{
    enum class Kind
    {
        Plain,
        Managed,
        RemoveOnly,
    };

    std::string name;
    Kind kind = Kind::Plain;
    void (*add)(SystemGroupBase& group) = nullptr; ///< Null for a remove-only member.
    void (*remove)(SystemGroupBase& group) = nullptr;
};

struct GroupRunEntry
{
    std::string group;
    std::string anchor; ///< Empty at the start of the group.
    std::vector<GroupMember> members;
};

/// A system that no run creates, because the game-logic module makes it when it needs it (see `ModuleMade`).
struct ModuleSystem
{
    std::string name;
    std::string group; ///< The group that its class names.
    /// Makes it in the world as the module does, unless it exists.
    void (*create)(Engine::World& world) = nullptr;
};

/// Every run that the registration units declare.
class GroupRuns
{
public:
    GroupRuns() = delete;

    static void Register(GroupRunEntry run);

    /// In the order of registration, which is that of loading and carries no meaning.
    static std::vector<GroupRunEntry> All();

    /// The members of the group of that name in the order of creation. Each run follows its anchor, or stands
    /// at the start; a run whose anchor is not a member of the group, or that an anchor cycle leaves out, is
    /// logged as an error and follows all others. A system registered twice is logged as an error and counts
    /// at its first place. Faults are logged once for each set of runs.
    static std::vector<GroupMember> Members(std::string_view group);

    static void RegisterModuleMade(std::vector<ModuleSystem> systems);

    /// Every system that the registration units declare as made by the game-logic module, in the order of
    /// registration.
    static std::vector<ModuleSystem> ModuleMade();
};

namespace Detail
{

template <class Member>
struct RunMember
{
    using System = Member;
    static constexpr GroupMember::Kind kind = GroupMember::Kind::Plain;
};

template <class T>
struct RunMember<Managed<T>>
{
    using System = T;
    static constexpr GroupMember::Kind kind = GroupMember::Kind::Managed;
};

template <class T>
struct RunMember<RemoveOnly<T>>
{
    using System = T;
    static constexpr GroupMember::Kind kind = GroupMember::Kind::RemoveOnly;
};

template <class Place>
struct RunPlace;

template <>
struct RunPlace<AtStart>
{
    static std::string Anchor() { return {}; }
};

template <class System>
struct RunPlace<After<System>>
{
    static std::string Anchor() { return ClassName<System>(); }
};

template <class Member>
GroupMember Describe()
{
    using T = typename RunMember<Member>::System;
    constexpr GroupMember::Kind kind = RunMember<Member>::kind;
    GroupMember member{ClassName<T>(), kind};
    if constexpr (kind == GroupMember::Kind::Managed)
    {
        member.add = [](SystemGroupBase& group) { SystemGroupExtensions::Add<T>(group); };
        member.remove = [](SystemGroupBase& group) { SystemGroupExtensions::Remove<T>(group); };
    }
    else
    {
        if constexpr (kind == GroupMember::Kind::Plain)
            member.add = [](SystemGroupBase& group) { group.Add<T>(); };
        member.remove = [](SystemGroupBase& group) { group.Remove<T>(); };
    }
    return member;
}

} // namespace Detail

/// Registers a run of `Members` for `Group` at `Place` (`AtStart` or `After<Anchor>`). A member is a system
/// class, or one wrapped in `Managed` or `RemoveOnly`; each must name `Group` as the group that updates it.
template <class Group, class Place, class... Members>
class GroupRun : public Engine::AtLoad
{
    static_assert(sizeof...(Members) > 0, "a run has at least one member");
    static_assert((std::is_same_v<typename Detail::RunMember<Members>::System::UpdateInGroup, Group> && ...),
                  "a member joins the group that its class names");

public:
    GroupRun()
        : AtLoad([] {
              GroupRuns::Register(
                  {ClassName<Group>(), Detail::RunPlace<Place>::Anchor(), {Detail::Describe<Members>()...}});
          })
    {
    }
};

/// Declares, in a feature's registration unit, the systems of the feature that no run creates: the game-logic
/// module makes them with `GetOrCreateSystem<T>()` when it needs them, and each joins the group that its
/// class names. Nothing here creates them; the declaration lets every system of the libraries be accounted
/// for, so that one that nothing makes is found by name rather than never running.
template <class... Systems>
class ModuleMade : public Engine::AtLoad
{
    static_assert(sizeof...(Systems) > 0, "a declaration names at least one system");

public:
    ModuleMade()
        : AtLoad([] {
              GroupRuns::RegisterModuleMade(
                  {{ClassName<Systems>(), ClassName<typename Systems::UpdateInGroup>(),
                    [](Engine::World& world) { world.GetOrCreateSystem<Systems>(); }}...});
          })
    {
    }
};

} // namespace Orvane
