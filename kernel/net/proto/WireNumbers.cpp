#include "kernel/net/proto/WireNumbers.h"

#include "kernel/net/proto/KernelMsg.pb.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace Orvane
{

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

struct WireNumbers::Plan
{
    enum class Of : std::uint8_t
    {
        Float,
        Double,
        Message,
    };

    struct Field
    {
        std::uint32_t number = 0;
        Of of = Of::Float;
        const Plan* inner = nullptr;
    };

    /// What the check does with a field whose tag takes one byte (the numbers 1 to 15), by that byte.
    enum class Step : std::uint8_t
    {
        /// The tag of a longer number, of a group, or of no wire type.
        Other,
        SkipVarint,
        Skip32,
        Float,
        Skip64,
        Double,
        SkipDelimited,
        Inner,
        PackedFloats,
        PackedDoubles,
    };

    /// How a list's entries come on the wire: one to a field, and, but for the delimited ones, packed too.
    enum class Wire : std::uint8_t
    {
        Delimited,
        Varint,
        Fixed32,
        Fixed64,
    };

    /// A repeated field of the type itself.
    struct List
    {
        std::uint32_t number = 0;
        Wire wire = Wire::Delimited;
    };

    /// Only the fields that hold numbers, in the order of their numbers.
    std::vector<Field> fields;
    std::vector<List> lists;
    std::array<Step, 128> steps{};
    std::array<const Plan*, 16> inner{};

    bool Empty() const { return fields.empty(); }

    const List* FindList(std::uint32_t number) const
    {
        const auto found = std::ranges::find(lists, number, &List::number);
        return found != lists.end() ? &*found : nullptr;
    }

    const Field* Find(std::uint32_t number) const
    {
        const auto found = std::ranges::lower_bound(fields, number, {}, &Field::number);
        return found != fields.end() && found->number == number ? &*found : nullptr;
    }

    /// The steps of the one-byte tags, once `fields` is complete.
    void Prepare()
    {
        for (std::uint32_t tag = 0; tag < steps.size(); ++tag)
        {
            const std::uint32_t number = tag >> 3;
            const Field* const field = number == 0 ? nullptr : Find(number);
            const Of of = field ? field->of : Of::Message;
            switch (number == 0 ? 7 : tag & 7u)
            {
            case 0:
                steps[tag] = Step::SkipVarint;
                break;
            case 1:
                steps[tag] = field && of == Of::Double ? Step::Double : Step::Skip64;
                break;
            case 2:
                steps[tag] = !field              ? Step::SkipDelimited
                             : of == Of::Message ? Step::Inner
                             : of == Of::Float   ? Step::PackedFloats
                                                 : Step::PackedDoubles;
                break;
            case 5:
                steps[tag] = field && of == Of::Float ? Step::Float : Step::Skip32;
                break;
            default:
                steps[tag] = Step::Other;
                break;
            }
            if (field && of == Of::Message)
                inner[number] = field->inner;
        }
    }
};

namespace
{

using Plan = WireNumbers::Plan;

/// The plans of every type that a kind names and of the types within them, made once and never freed, so
/// that the plans in the kinds' rows are read without a lock.
class Plans
{
public:
    const Plan& Of(const Descriptor& type)
    {
        const std::scoped_lock hold(m_Lock);
        return Build(type);
    }

private:
    const Plan& Build(const Descriptor& type)
    {
        if (const auto found = m_Plans.find(&type); found != m_Plans.end())
            return *found->second;
        // Entered before its fields, so that a type that holds itself ends the descent; such a field is kept
        // whether or not the type turns out to hold numbers.
        Plan& plan = m_Store.emplace_back();
        m_Plans.emplace(&type, &plan);
        m_Building.push_back(&type);
        for (int index = 0; index < type.field_count(); ++index)
        {
            const FieldDescriptor& field = *type.field(index);
            const auto number = static_cast<std::uint32_t>(field.number());
            if (field.is_repeated())
                plan.lists.push_back({.number = number, .wire = WireOf(field)});
            switch (field.cpp_type())
            {
            case FieldDescriptor::CPPTYPE_FLOAT:
                plan.fields.push_back({.number = number, .of = Plan::Of::Float});
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                plan.fields.push_back({.number = number, .of = Plan::Of::Double});
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
            {
                const Descriptor& inner = *field.message_type();
                const bool building = std::ranges::find(m_Building, &inner) != m_Building.end();
                const Plan& innerPlan = Build(inner);
                if (building || !innerPlan.Empty())
                    plan.fields.push_back({.number = number, .of = Plan::Of::Message, .inner = &innerPlan});
                break;
            }
            default:
                break;
            }
        }
        std::ranges::sort(plan.fields, {}, &Plan::Field::number);
        plan.Prepare();
        m_Building.pop_back();
        return plan;
    }

    static Plan::Wire WireOf(const FieldDescriptor& field)
    {
        switch (field.type())
        {
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
        case FieldDescriptor::TYPE_FLOAT:
            return Plan::Wire::Fixed32;
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
        case FieldDescriptor::TYPE_DOUBLE:
            return Plan::Wire::Fixed64;
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
        case FieldDescriptor::TYPE_MESSAGE:
        case FieldDescriptor::TYPE_GROUP:
            return Plan::Wire::Delimited;
        default:
            return Plan::Wire::Varint;
        }
    }

    std::mutex m_Lock;
    std::deque<Plan> m_Store;
    std::map<const Descriptor*, const Plan*> m_Plans;
    std::vector<const Descriptor*> m_Building;
};

Plans& AllPlans()
{
    static Plans plans;
    return plans;
}

/// A row of the table of kinds: the message, and the name of the field whose entries stand on their own.
struct Row
{
    std::uint16_t netID;
    const Descriptor* type;
    std::string_view entries;
};

/// Every message of the field's protocol. A message whose entries stand on their own names them; the others,
/// whose numbers belong together, are refused whole. The lists of ids that a server removes hold no numbers
/// of the kind checked, and stand as whole messages.
std::vector<Row> Rows()
{
    using namespace msg;
    return {
        {ID_GetBulletIDRange_C2S, GetBulletIDRange_C2S::descriptor(), {}},
        {ID_GetBulletIDRange_S2C, GetBulletIDRange_S2C::descriptor(), {}},
        {ID_SyncWeaponUnit_C2S, SyncWeaponUnit_C2S::descriptor(), {}},
        {ID_SyncWeaponUnit_S2C, SyncWeaponUnit_S2C::descriptor(), {}},
        {ID_SyncChangeWeapon_C2S, SyncChangeWeapon_C2S::descriptor(), {}},
        {ID_SyncChangeWeapon_S2C, SyncChangeWeapon_S2C::descriptor(), {}},
        {ID_SyncBulletHit_C2S, SyncBulletHit_C2S::descriptor(), {}},
        {ID_SyncBulletHit_S2C, SyncBulletHit_S2C::descriptor(), {}},
        {ID_CreateItems_S2C, CreateItems_S2C::descriptor(), "items"},
        {ID_SyncServerTime_C2S, SyncServerTime_C2S::descriptor(), {}},
        {ID_SyncServerTime_S2C, SyncServerTime_S2C::descriptor(), {}},
        {ID_SyncTransforms_C2S, SyncTransforms_C2S::descriptor(), "transforms"},
        {ID_SyncTransforms_S2C, SyncTransforms_S2C::descriptor(), "transforms"},
        {ID_CreateTraps_C2S, CreateTraps_C2S::descriptor(), {}},
        {ID_CreateTraps_S2C, CreateTraps_S2C::descriptor(), "traps"},
        {ID_DestroyTraps_S2C, DestroyTraps_S2C::descriptor(), {}},
        {ID_SyncTrapState_C2S, SyncTrapState_C2S::descriptor(), {}},
        {ID_SyncTrapState_S2C, SyncTrapState_S2C::descriptor(), {}},
        {ID_SyncAdjustHealth_C2S, SyncAdjustHealth_C2S::descriptor(), {}},
        {ID_SyncBulletUnit_C2S, SyncBulletUnit_C2S::descriptor(), {}},
        {ID_SyncBulletUnits_S2C, SyncBulletUnits_S2C::descriptor(), "units"},
        {ID_BuildBuilding_C2S, BuildBuilding_C2S::descriptor(), {}},
        {ID_DemolishBuilding_C2S, DemolishBuilding_C2S::descriptor(), {}},
        {ID_CreateBuildings_S2C, CreateBuildings_S2C::descriptor(), "buildings"},
        {ID_DestroyBuildings_S2C, DestroyBuildings_S2C::descriptor(), {}},
        {ID_SyncBuildingBehavior_C2S, SyncBuildingBehavior_C2S::descriptor(), {}},
        {ID_SyncBuildingBehaviors_S2C, SyncBuildingBehaviors_S2C::descriptor(), "behaviors"},
        {ID_SyncHealths_S2C, SyncHealths_S2C::descriptor(), "healths"},
        {ID_SyncHitHint_C2S, SyncHitHint_C2S::descriptor(), {}},
        {ID_SyncHitHint_S2C, SyncHitHint_S2C::descriptor(), {}},
        {ID_ProduceMinecart_C2S, ProduceMinecart_C2S::descriptor(), {}},
        {ID_CreateMinecarts_S2C, CreateMinecarts_S2C::descriptor(), "minecarts"},
        {ID_DestroyMinecarts_S2C, DestroyMinecarts_S2C::descriptor(), "minecarts"},
        {ID_ProduceGadabout_C2S, ProduceGadabout_C2S::descriptor(), {}},
        {ID_CreateGadabouts_S2C, CreateGadabouts_S2C::descriptor(), "gadabouts"},
        {ID_DestroyGadabouts_S2C, DestroyGadabouts_S2C::descriptor(), {}},
        {ID_UpgradeMinecart_C2S, UpgradeMinecart_C2S::descriptor(), {}},
        {ID_UpgradeMinecart_S2C, UpgradeMinecart_S2C::descriptor(), {}},
        {ID_FactorySwitch_C2S, FactorySwitch_C2S::descriptor(), {}},
        {ID_FactorySwitch_S2C, FactorySwitch_S2C::descriptor(), {}},
        {ID_OreIncrease_C2S, OreIncrease_C2S::descriptor(), {}},
        {ID_OccupyFlag_C2S, OccupyFlag_C2S::descriptor(), {}},
        {ID_OccupyFlag_S2C, OccupyFlag_S2C::descriptor(), {}},
    };
}

const std::vector<WireNumbers::Kind>& KindTable()
{
    static const std::vector<WireNumbers::Kind> kinds = [] {
        std::vector<WireNumbers::Kind> made;
        for (const Row& row : Rows())
        {
            const FieldDescriptor* entries =
                row.entries.empty() ? nullptr : row.type->FindFieldByName(std::string(row.entries));
            if (!row.entries.empty() && (!entries || !entries->is_repeated() ||
                                         entries->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE))
                throw std::logic_error(
                    fmt::format("{} has no repeated message field {}", row.type->name(), row.entries));
            made.push_back({.netID = row.netID,
                            .type = row.type,
                            .entries = entries,
                            .plan = &AllPlans().Of(*row.type)});
        }
        return made;
    }();
    return kinds;
}

// The reading of encoded bodies: a tag is the field's number and its wire type.
constexpr std::uint32_t mc_Varint = 0;
constexpr std::uint32_t mc_Fixed64 = 1;
constexpr std::uint32_t mc_Delimited = 2;
constexpr std::uint32_t mc_StartGroup = 3;
constexpr std::uint32_t mc_EndGroup = 4;
constexpr std::uint32_t mc_Fixed32 = 5;
/// As deep as the parser reads.
constexpr int mc_DeepestNesting = 100;

struct Reader
{
    const std::uint8_t* at;
    const std::uint8_t* end;

    bool Varint(std::uint64_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 64 && at < end; shift += 7)
        {
            const std::uint8_t byte = *at++;
            value |= std::uint64_t{byte & 0x7Fu} << shift;
            if ((byte & 0x80u) == 0)
                return true;
        }
        return false;
    }

    bool SkipVarint()
    {
        for (const std::uint8_t* const last = std::min(end, at + 10); at < last;)
        {
            if ((*at++ & 0x80u) == 0)
                return true;
        }
        return false;
    }

    /// The body of a length-delimited field, whose tag has been read.
    bool Delimited(Reader& inside)
    {
        std::uint64_t length = 0;
        if (at < end && *at < 0x80u)
            length = *at++;
        else if (!Varint(length))
            return false;
        if (length > static_cast<std::uint64_t>(end - at))
            return false;
        inside = {at, at + length};
        at += length;
        return true;
    }

    bool Has(std::size_t count) const { return static_cast<std::size_t>(end - at) >= count; }
};

/// The little-endian integer of the wire at `at`.
template <class Integer>
Integer LittleEndian(const std::uint8_t* at)
{
    Integer value = 0;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&value, at, sizeof value);
    else
        for (std::size_t index = sizeof value; index-- > 0;)
            value = static_cast<Integer>(value << 8 | at[index]);
    return value;
}

/// Whether the float or double at `at` is finite: its exponent is not all ones.
bool FloatIsFinite(const std::uint8_t* at)
{
    return (LittleEndian<std::uint32_t>(at) & 0x7F80'0000u) != 0x7F80'0000u;
}

bool DoubleIsFinite(const std::uint8_t* at)
{
    return (LittleEndian<std::uint64_t>(at) & 0x7FF0'0000'0000'0000u) != 0x7FF0'0000'0000'0000u;
}

enum class Found : std::uint8_t
{
    Finite,
    NoNumber,
    Unreadable,
    /// The end of a group, whose number is given.
    GroupEnd,
};

Found Scan(const Plan& plan, Reader& body, int depth, std::uint32_t group = 0);

Found Packed(Reader inside, std::size_t size, bool (*isFinite)(const std::uint8_t*))
{
    if (static_cast<std::size_t>(inside.end - inside.at) % size != 0)
        return Found::Unreadable;
    for (; inside.at < inside.end; inside.at += size)
    {
        if (!isFinite(inside.at))
            return Found::NoNumber;
    }
    return Found::Finite;
}

/// Reads the field whose full tag has been read, of any number and wire type.
Found Other(const Plan& plan, std::uint64_t tag, Reader& body, int depth, std::uint32_t& groupEnd)
{
    if (tag >> 3 == 0 || tag >> 3 > 0x1FFF'FFFFu)
        return Found::Unreadable;
    const auto number = static_cast<std::uint32_t>(tag >> 3);
    const Plan::Field* const field = plan.Find(number);
    const Plan::Of of = field ? field->of : Plan::Of::Message;
    switch (tag & 7u)
    {
    case mc_Varint:
        return body.SkipVarint() ? Found::Finite : Found::Unreadable;
    case mc_Fixed64:
        if (!body.Has(8))
            return Found::Unreadable;
        body.at += 8;
        return field && of == Plan::Of::Double && !DoubleIsFinite(body.at - 8) ? Found::NoNumber
                                                                               : Found::Finite;
    case mc_Fixed32:
        if (!body.Has(4))
            return Found::Unreadable;
        body.at += 4;
        return field && of == Plan::Of::Float && !FloatIsFinite(body.at - 4) ? Found::NoNumber
                                                                             : Found::Finite;
    case mc_Delimited:
    {
        Reader inside{};
        if (!body.Delimited(inside))
            return Found::Unreadable;
        if (!field)
            return Found::Finite;
        if (of == Plan::Of::Message)
            return Scan(*field->inner, inside, depth + 1);
        return of == Plan::Of::Float ? Packed(inside, 4, &FloatIsFinite) : Packed(inside, 8, &DoubleIsFinite);
    }
    case mc_StartGroup:
    {
        // A group is no field of a message of this protocol: its numbers never reach what parses it.
        static const Plan none = [] {
            Plan plan;
            plan.Prepare();
            return plan;
        }();
        return Scan(none, body, depth + 1, number);
    }
    case mc_EndGroup:
        groupEnd = number;
        return Found::GroupEnd;
    default:
        return Found::Unreadable;
    }
}

/// Reads a body, or a group's fields up to the end of group `group`, along its type's plan. The fields of
/// one-byte tags, all those of this protocol, are read in the loop itself; the others in `Other`.
Found Scan(const Plan& plan, Reader& body, int depth, std::uint32_t group)
{
    if (depth > mc_DeepestNesting)
        return Found::Unreadable;
    const std::uint8_t* at = body.at;
    const std::uint8_t* const end = body.end;
    while (at < end)
    {
        const std::uint8_t first = *at;
        const Plan::Step step = first < 0x80u ? plan.steps[first] : Plan::Step::Other;
        switch (step)
        {
        case Plan::Step::SkipVarint:
            ++at;
            for (const std::uint8_t* const last = std::min(end, at + 10);;)
            {
                if (at == last)
                    return Found::Unreadable;
                if ((*at++ & 0x80u) == 0)
                    break;
            }
            continue;
        case Plan::Step::Skip32:
        case Plan::Step::Float:
            if (end - at < 5)
                return Found::Unreadable;
            if (step == Plan::Step::Float && !FloatIsFinite(at + 1))
                return Found::NoNumber;
            at += 5;
            continue;
        case Plan::Step::Skip64:
        case Plan::Step::Double:
            if (end - at < 9)
                return Found::Unreadable;
            if (step == Plan::Step::Double && !DoubleIsFinite(at + 1))
                return Found::NoNumber;
            at += 9;
            continue;
        case Plan::Step::SkipDelimited:
        case Plan::Step::Inner:
        case Plan::Step::PackedFloats:
        case Plan::Step::PackedDoubles:
        {
            Reader outer{at + 1, end};
            Reader inside{};
            if (!outer.Delimited(inside))
                return Found::Unreadable;
            at = outer.at;
            Found found = Found::Finite;
            if (step == Plan::Step::Inner)
                found = Scan(*plan.inner[first >> 3], inside, depth + 1);
            else if (step == Plan::Step::PackedFloats)
                found = Packed(inside, 4, &FloatIsFinite);
            else if (step == Plan::Step::PackedDoubles)
                found = Packed(inside, 8, &DoubleIsFinite);
            if (found != Found::Finite)
                return found;
            continue;
        }
        case Plan::Step::Other:
        {
            Reader rest{at, end};
            std::uint64_t tag = 0;
            std::uint32_t groupEnd = 0;
            if (!rest.Varint(tag))
                return Found::Unreadable;
            const Found found = Other(plan, tag, rest, depth, groupEnd);
            at = rest.at;
            if (found == Found::GroupEnd)
            {
                body.at = at;
                return group != 0 && groupEnd == group ? Found::Finite : Found::Unreadable;
            }
            if (found != Found::Finite)
                return found;
            continue;
        }
        }
    }
    body.at = at;
    return group == 0 ? Found::Finite : Found::Unreadable;
}

/// How many entries of `list` the field whose tag has been read adds, as the parse takes it: none for a wire
/// type that the list does not take, which the parse keeps as a field that it does not know. `body` is left
/// where it was.
int EntriesOf(const Plan::List& list, std::uint32_t wireType, Reader body)
{
    using Wire = Plan::Wire;
    if (wireType != mc_Delimited)
    {
        const bool one = (list.wire == Wire::Varint && wireType == mc_Varint) ||
                         (list.wire == Wire::Fixed32 && wireType == mc_Fixed32) ||
                         (list.wire == Wire::Fixed64 && wireType == mc_Fixed64);
        return one ? 1 : 0;
    }
    if (list.wire == Wire::Delimited)
        return 1;
    Reader packed{};
    if (!body.Delimited(packed))
        return 0;
    const auto size = static_cast<std::size_t>(packed.end - packed.at);
    if (list.wire == Wire::Fixed32)
        return static_cast<int>(size / 4);
    if (list.wire == Wire::Fixed64)
        return static_cast<int>(size / 8);
    // Each varint ends in the one byte of it that has no high bit.
    return static_cast<int>(
        std::count_if(packed.at, packed.end, [](std::uint8_t byte) { return byte < 0x80u; }));
}

std::string FieldName(const FieldDescriptor& field, int index)
{
    return field.is_repeated() ? fmt::format("{}[{}]", field.name(), index) : field.name();
}

double NumberAt(const Message& message, const Reflection& reflection, const FieldDescriptor& field, int index)
{
    if (field.cpp_type() == FieldDescriptor::CPPTYPE_FLOAT)
        return field.is_repeated() ? reflection.GetRepeatedFloat(message, &field, index)
                                   : reflection.GetFloat(message, &field);
    return field.is_repeated() ? reflection.GetRepeatedDouble(message, &field, index)
                               : reflection.GetDouble(message, &field);
}

} // namespace

bool WireNumbers::Kind::EntriesHoldNumbers() const
{
    return entries && plan->Find(static_cast<std::uint32_t>(entries->number())) != nullptr;
}

std::span<const WireNumbers::Kind> WireNumbers::Kinds()
{
    return KindTable();
}

const WireNumbers::Kind& WireNumbers::KindOf(const Descriptor& type)
{
    for (const Kind& kind : KindTable())
    {
        if (kind.type == &type)
            return kind;
    }
    // A type of no row is refused whole; its row is made once and kept.
    static std::mutex lock;
    static std::deque<Kind> others;
    const std::scoped_lock hold(lock);
    for (const Kind& kind : others)
    {
        if (kind.type == &type)
            return kind;
    }
    return others.emplace_back(Kind{.type = &type, .plan = &AllPlans().Of(type)});
}

WireNumbers::Verdict WireNumbers::Check(const Kind& kind, std::span<const std::uint8_t> body)
{
    Verdict verdict;
    const Plan& plan = *kind.plan;
    const std::vector<Plan::List>& lists = plan.lists;
    if (plan.Empty() && lists.empty())
        return verdict;
    Reader reader{body.data(), body.data() + body.size()};
    if (!kind.entries && lists.empty())
    {
        verdict.whole = Scan(plan, reader, 0) != Found::Finite;
        return verdict;
    }
    // The fields of the message are read one by one: the entries, each on its own, and the rest as any other
    // field. A body that holds what is no number outside its entries is read to its end all the same, for
    // the count of its lists.
    const auto entriesNumber = kind.entries ? static_cast<std::uint32_t>(kind.entries->number()) : 0u;
    const std::uint64_t entryTag = kind.entries ? std::uint64_t{entriesNumber} << 3 | mc_Delimited : 0u;
    const Plan::Field* const entries = kind.entries ? plan.Find(entriesNumber) : nullptr;
    // The entries of each list, but those of the entries field, which `verdict.entries` counts. The
    // protocol's messages have a list at most.
    constexpr std::size_t mc_Kept = 4;
    std::array<int, mc_Kept> kept{};
    std::vector<int> more(lists.size() > mc_Kept ? lists.size() : 0);
    const std::span<int> counts = more.empty() ? std::span(kept).first(lists.size()) : std::span(more);
    bool numbers = true;
    bool readable = true;
    while (readable && reader.at < reader.end)
    {
        std::uint64_t tag = 0;
        if (!reader.Varint(tag))
        {
            readable = false;
            break;
        }
        if (tag == entryTag)
        {
            Reader inside{};
            readable = reader.Delimited(inside);
            if (readable && entries && Scan(*entries->inner, inside, 1) != Found::Finite)
                verdict.refused.push_back(verdict.entries);
            verdict.entries += readable ? 1 : 0;
            continue;
        }
        // Any other field of the message.
        if (const Plan::List* const list = plan.FindList(static_cast<std::uint32_t>(tag >> 3)))
            counts[static_cast<std::size_t>(list - lists.data())] +=
                EntriesOf(*list, static_cast<std::uint32_t>(tag & 7u), reader);
        std::uint32_t groupEnd = 0;
        const Found found = Other(plan, tag, reader, 0, groupEnd);
        numbers = numbers && found != Found::NoNumber;
        readable = found == Found::Finite || found == Found::NoNumber;
    }
    int most = verdict.entries;
    for (const int count : counts)
        most = std::max(most, count);
    if (!readable || !numbers)
        return {.whole = true, .mostEntries = most};
    verdict.mostEntries = most;
    return verdict;
}

void WireNumbers::Drop(Message& message, const Kind& kind, const Verdict& verdict)
{
    if (!kind.entries || verdict.refused.empty())
        return;
    const Reflection& reflection = *message.GetReflection();
    const FieldDescriptor* const field = kind.entries;
    const int count = reflection.FieldSize(message, field);
    int kept = 0;
    auto refused = verdict.refused.begin();
    for (int at = 0; at < count; ++at)
    {
        if (refused != verdict.refused.end() && *refused == at)
        {
            ++refused;
            continue;
        }
        if (kept != at)
            reflection.SwapElements(&message, field, kept, at);
        ++kept;
    }
    while (reflection.FieldSize(message, field) > kept)
        reflection.RemoveLast(&message, field);
}

std::string WireNumbers::Where(const Message& message, const Kind& kind, const Verdict& verdict)
{
    if (verdict.whole || !kind.entries || verdict.refused.empty())
        return FindNonFinite(message);
    const int first = verdict.refused.front();
    const Reflection& reflection = *message.GetReflection();
    std::string entry = FieldName(*kind.entries, first);
    if (first >= reflection.FieldSize(message, kind.entries))
        return entry;
    // An entry whose field came twice holds the later of the two, which may be a number.
    const std::string below = FindNonFinite(reflection.GetRepeatedMessage(message, kind.entries, first));
    return below.empty() ? entry : fmt::format("{}.{}", entry, below);
}

std::string WireNumbers::FindNonFinite(const Message& message)
{
    const Descriptor& type = *message.GetDescriptor();
    const Reflection& reflection = *message.GetReflection();
    for (int index = 0; index < type.field_count(); ++index)
    {
        const FieldDescriptor& field = *type.field(index);
        const bool isNumber = field.cpp_type() == FieldDescriptor::CPPTYPE_FLOAT ||
                              field.cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE;
        if (!isNumber && field.cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        if (!field.is_repeated() && isNumber)
        {
            if (const double value = NumberAt(message, reflection, field, 0); !std::isfinite(value))
                return fmt::format("{} = {}", field.name(), value);
            continue;
        }
        if (!field.is_repeated())
        {
            if (reflection.HasField(message, &field))
                if (std::string below = FindNonFinite(reflection.GetMessage(message, &field)); !below.empty())
                    return fmt::format("{}.{}", field.name(), below);
            continue;
        }
        for (int at = 0, count = reflection.FieldSize(message, &field); at < count; ++at)
        {
            if (isNumber)
            {
                if (const double value = NumberAt(message, reflection, field, at); !std::isfinite(value))
                    return fmt::format("{} = {}", FieldName(field, at), value);
            }
            else if (std::string below = FindNonFinite(reflection.GetRepeatedMessage(message, &field, at));
                     !below.empty())
                return fmt::format("{}.{}", FieldName(field, at), below);
        }
    }
    return {};
}

} // namespace Orvane
