/*
 * Checks from two sides that NaN and infinity in protobuf messages are caught: in parsed messages
 * through FindNonFinite, and in serialised bodies through Check. The first test writes its
 * expected paths by hand. Later ones fill a message of each kind by reflection, spoil one number
 * or change random bytes, and compare the verdict with what the parser makes of the same bytes. A
 * verdict either refuses the whole message or lists the entries to refuse, which Drop then removes
 * from the parsed message and Where names. The bytes, the verdict and the message must therefore
 * belong together.
 */
#include "kernel/net/proto/WireNumbers.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Tests
{
namespace
{

constexpr float mc_NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float mc_Infinity = std::numeric_limits<float>::infinity();

TEST(WireNumbers, FindsTheFirstNumberThatIsNoNumberInEveryMessageAndDepthAndPassesTheRest)
{
    // One way to spoil a message and the path and value that must be reported for it. The function
    // takes the base class, so each lambda casts down to the type of the message it is run on.
    struct Case
    {
        std::string name;
        std::function<void(google::protobuf::Message&)> spoil;
        std::string found;
    };
    msg::SyncTransforms_S2C transforms;
    for (int index = 0; index < 3; ++index)
    {
        msg::NetTransform* transform = transforms.add_transforms();
        transform->set_uniqueid(static_cast<std::uint32_t>(index) + 1);
        transform->mutable_position()->set_x(1.5f);
        transform->mutable_rotation()->set_w(1.0f);
        transform->set_scale(1.0f);
    }
    EXPECT_EQ(WireNumbers::FindNonFinite(transforms), "");
    // The largest floats and a negative zero are numbers.
    transforms.mutable_transforms(0)->set_scale(std::numeric_limits<float>::max());
    // Comes out as -0, which has its sign bit set but an exponent of zero. Only an exponent of all
    // ones makes a float infinite or NaN, so neither the sign nor the size of a value may count
    // against it.
    transforms.mutable_transforms(1)->mutable_position()->set_x(-0.0f);
    transforms.mutable_transforms(2)->mutable_rotation()->set_x(std::numeric_limits<float>::lowest());
    EXPECT_EQ(WireNumbers::FindNonFinite(transforms), "");

    const std::vector<Case> cases = {
        {"a rotation",
         [](auto& m) {
             static_cast<msg::SyncTransforms_S2C&>(m).mutable_transforms(2)->mutable_rotation()->set_w(
                 mc_NaN);
         },
         "transforms[2].rotation.w = nan"},
        {"a scale",
         [](auto& m) {
             static_cast<msg::SyncTransforms_S2C&>(m).mutable_transforms(1)->set_scale(-mc_Infinity);
         },
         "transforms[1].scale = -inf"},
        {"a position",
         [](auto& m) {
             static_cast<msg::SyncTransforms_S2C&>(m).mutable_transforms(0)->mutable_position()->set_z(
                 mc_Infinity);
         },
         "transforms[0].position.z = inf"},
    };
    for (const Case& spoiled : cases)
    {
        SCOPED_TRACE(spoiled.name);
        // Each case spoils a fresh copy. With a shared message, the NaN of the first case would
        // still be there in the second, and the path found would depend on the search order.
        msg::SyncTransforms_S2C copy = transforms;
        spoiled.spoil(copy);
        EXPECT_EQ(WireNumbers::FindNonFinite(copy), spoiled.found);
    }

    // The numbers of every other kind of message, flat and nested, singular and repeated.
    msg::SyncBulletHit_C2S hit;
    hit.set_atk(10.0f);
    EXPECT_EQ(WireNumbers::FindNonFinite(hit), "");
    hit.set_critdamage(mc_NaN);
    EXPECT_EQ(WireNumbers::FindNonFinite(hit), "critDamage = nan");
    msg::SyncBulletUnits_S2C bullets;
    bullets.add_units()->set_posx(2.0f);
    // The first unit holds only a finite posX, so the search has to pass it and give the index 1,
    // counted from zero.
    bullets.add_units()->set_posy(mc_Infinity);
    EXPECT_EQ(WireNumbers::FindNonFinite(bullets), "units[1].posY = inf");
    msg::SyncWeaponUnit_C2S shot;
    shot.set_posz(mc_NaN);
    EXPECT_EQ(WireNumbers::FindNonFinite(shot), "posZ = nan");
    msg::BuildBuilding_C2S building;
    building.mutable_rotation()->set_y(mc_NaN);
    EXPECT_EQ(WireNumbers::FindNonFinite(building), "rotation.y = nan");
    // A message without numbers has nothing to find.
    EXPECT_EQ(WireNumbers::FindNonFinite(msg::OccupyFlag_C2S{}), "");
}

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// The span only points into the string and owns nothing, so the string must outlive it. A
// temporary such as `body + "\x4B"` lasts until the end of the full expression, which is long
// enough for a Check in the same statement.
std::span<const std::uint8_t> Bytes(const std::string& body)
{
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

// Runs the check on a message as it would travel: serialised first, then read with the kind found
// through its descriptor. The NaN and infinite values survive this, since protobuf writes the bits
// of a float unchanged.
WireNumbers::Verdict Checked(const Message& message)
{
    const std::string body = message.SerializeAsString();
    return WireNumbers::Check(WireNumbers::KindOf(*message.GetDescriptor()), Bytes(body));
}

/// Sets every field of a message to something that is not its default, a repeated one to two entries, and
/// gives the paths of its floats and doubles, however deep.
void Fill(Message& message, const std::string& path, std::vector<std::string>& numbers, int depth = 0)
{
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    const Descriptor& type = *message.GetDescriptor();
    for (int index = 0; index < type.field_count(); ++index)
    {
        const FieldDescriptor* field = type.field(index);
        // Two entries rather than one let the tests tell a refused entry from its neighbour. They
        // also keep each index to a single digit, which `Spoil` and the entry lookup in the tests
        // rely on.
        for (int entry = 0; entry < (field->is_repeated() ? 2 : 1); ++entry)
        {
            // The path grows by one step for each level: "transforms[1]" here, then
            // "transforms[1]." is handed down, and the nested call makes "transforms[1].rotation"
            // of it. This is the spelling that Where and FindNonFinite report, so the paths can be
            // compared as text.
            const std::string at =
                path + (field->is_repeated() ? fmt::format("{}[{}]", field->name(), entry) : field->name());
            switch (field->cpp_type())
            {
            case FieldDescriptor::CPPTYPE_FLOAT:
                field->is_repeated() ? reflection.AddFloat(&message, field, 1.5f)
                                     : reflection.SetFloat(&message, field, 1.5f);
                numbers.push_back(at);
                break;
            case FieldDescriptor::CPPTYPE_DOUBLE:
                field->is_repeated() ? reflection.AddDouble(&message, field, 1.5)
                                     : reflection.SetDouble(&message, field, 1.5);
                numbers.push_back(at);
                break;
            case FieldDescriptor::CPPTYPE_MESSAGE:
                // The limit ends the recursion for a type that contains itself. Message fields at
                // depth 4 stay unset, so numbers below them are neither filled nor listed.
                if (depth < 4)
                    Fill(field->is_repeated() ? *reflection.AddMessage(&message, field)
                                              : *reflection.MutableMessage(&message, field),
                         at + ".", numbers, depth + 1);
                break;
            case FieldDescriptor::CPPTYPE_INT32:
                // The integers are chosen to give varints of several lengths where the field is
                // encoded as one: -3 as an int32 takes ten bytes, 300 takes two, 1 << 40 takes six
                // and 1 << 50 takes eight. The walk over the bytes has to step over each of them
                // to reach the next number.
                field->is_repeated() ? reflection.AddInt32(&message, field, -3)
                                     : reflection.SetInt32(&message, field, -3);
                break;
            case FieldDescriptor::CPPTYPE_INT64:
                field->is_repeated() ? reflection.AddInt64(&message, field, 1ll << 40)
                                     : reflection.SetInt64(&message, field, 1ll << 40);
                break;
            case FieldDescriptor::CPPTYPE_UINT32:
                field->is_repeated() ? reflection.AddUInt32(&message, field, 300)
                                     : reflection.SetUInt32(&message, field, 300);
                break;
            case FieldDescriptor::CPPTYPE_UINT64:
                field->is_repeated() ? reflection.AddUInt64(&message, field, 1ull << 50)
                                     : reflection.SetUInt64(&message, field, 1ull << 50);
                break;
            // Bools, enums and strings end up here and stay unset; they add no path, as they hold
            // no float or double.
            default:
                break;
            }
        }
    }
}

/// Sets the float or double at a path of `Fill` to `value`.
void Spoil(Message& message, std::string_view path, double value)
{
    // Takes one step of the path and leaves the rest to a nested call. For "units[1].posY" the
    // head is "units[1]", the name "units", the index 1 and the rest "posY". Without a dot,
    // `substr(0, npos)` gives the whole path, which is then the number itself.
    const std::size_t dot = path.find('.');
    const std::string_view head = path.substr(0, dot);
    const std::size_t bracket = head.find('[');
    const std::string name(head.substr(0, bracket));
    // Reads a single digit, so it holds for indexes 0 to 9; `Fill` makes only 0 and 1. The value
    // -1 marks a field that is not repeated and selects the singular setters below.
    const int index = bracket == std::string_view::npos ? -1 : head[bracket + 1] - '0';
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(name);
    // A failed ASSERT leaves only this function, not the test that called it. It is needed before
    // the field is dereferenced.
    ASSERT_NE(field, nullptr) << path;
    if (dot != std::string_view::npos)
        return Spoil(index < 0 ? *reflection.MutableMessage(&message, field)
                               : *reflection.MutableRepeatedMessage(&message, field, index),
                     path.substr(dot + 1), value);
    // The paths come from `Fill`, which lists floats and doubles only, so what is no float here is
    // a double. Narrowing to float keeps NaN and infinity as they are.
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_FLOAT)
        index < 0 ? reflection.SetFloat(&message, field, static_cast<float>(value))
                  : reflection.SetRepeatedFloat(&message, field, index, static_cast<float>(value));
    else
        index < 0 ? reflection.SetDouble(&message, field, value)
                  : reflection.SetRepeatedDouble(&message, field, index, value);
}

/// A message of a kind with every field filled in by `Fill`, the paths of its numbers and its body.
struct Filled
{
    // Owned here. The tests use it as a pattern to copy or to call `New` on and never change it,
    // so that it goes on matching `numbers` and `body`.
    std::unique_ptr<Message> message;
    std::vector<std::string> numbers;
    std::string body;
};

Filled FilledOf(const WireNumbers::Kind& kind)
{
    Filled filled;
    // The factory keeps the prototype, which is a shared immutable default instance. `New` makes a
    // separate message of the same type that the caller owns and may fill.
    filled.message.reset(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(kind.type)->New());
    Fill(*filled.message, "", filled.numbers);
    filled.body = filled.message->SerializeAsString();
    return filled;
}

TEST(WireNumbers, EveryMessageOfTheProtocolHasOneKindWhoseEntriesAreARepeatedMessageField)
{
    const google::protobuf::EnumDescriptor& ids = *msg::MsgKernelID_descriptor();
    std::set<std::uint16_t> seen;
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        SCOPED_TRACE(kind.type->name());
        // `insert` gives false in `second` when the id is already in the set, which is how two
        // rows with one id show up. The same set is used below to find ids without a row.
        EXPECT_TRUE(seen.insert(kind.netID).second) << "one row for each id";
        const auto* id = ids.FindValueByNumber(kind.netID);
        ASSERT_NE(id, nullptr);
        EXPECT_EQ(id->name(), "ID_" + kind.type->name()) << "the row's id is its message's";
        // Compares addresses, not contents: the lookup must lead to the row in the table itself.
        EXPECT_EQ(&WireNumbers::KindOf(*kind.type), &kind);
        if (kind.entries)
        {
            EXPECT_TRUE(kind.entries->is_repeated());
            EXPECT_EQ(kind.entries->cpp_type(), FieldDescriptor::CPPTYPE_MESSAGE);
            // The entries must be a field of the message itself, not of a nested one. Refused
            // indexes count in that top-level list, and the next test recognises an entry by the
            // start of its path.
            EXPECT_EQ(kind.entries->containing_type(), kind.type);
        }
    }
    for (int index = 0; index < ids.value_count(); ++index)
    {
        // The enumerator with the number 0 is exempt; each other one needs a row, so a message id
        // added to the protocol fails here until it gets one.
        if (ids.value(index)->number() != 0)
        {
            EXPECT_TRUE(seen.contains(static_cast<std::uint16_t>(ids.value(index)->number())))
                << ids.value(index)->name() << " has no row";
        }
    }
    // The entries whose numbers can be refused one by one, and those of other kinds that hold none.
    std::set<std::string> refusedAlone;
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        if (kind.EntriesHoldNumbers())
            refusedAlone.insert(kind.type->name());
    }
    // The sets must be equal, not merely overlap. A new kind whose entries hold numbers has to be
    // added to this list, and one that loses its entries has to leave it.
    EXPECT_EQ(refusedAlone,
              (std::set<std::string>{"SyncTransforms_C2S", "SyncTransforms_S2C", "SyncBulletUnits_S2C",
                                     "CreateBuildings_S2C", "CreateMinecarts_S2C", "CreateGadabouts_S2C"}));
    // The messages whose numbers belong together are refused whole.
    for (const Descriptor* whole :
         {msg::SyncBulletHit_C2S::descriptor(), msg::SyncWeaponUnit_S2C::descriptor(),
          msg::SyncBulletUnit_C2S::descriptor(), msg::BuildBuilding_C2S::descriptor()})
        EXPECT_EQ(WireNumbers::KindOf(*whole).entries, nullptr) << whole->name();
}

TEST(WireNumbers, TheCheckFindsEveryNumberOfEveryKindThatIsNoNumberAndRefusesItsEntryOrTheWholeMessage)
{
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        SCOPED_TRACE(kind.type->name());
        const Filled filled = FilledOf(kind);
        const Message& sound = *filled.message;
        // The control: with each number at 1.5 the body must pass, so a refusal below can only
        // come from the one value that was spoiled.
        EXPECT_TRUE(Checked(sound).Sound());
        for (const std::string& path : filled.numbers)
        {
            for (const double value : {static_cast<double>(mc_NaN), static_cast<double>(-mc_Infinity)})
            {
                SCOPED_TRACE(path);
                const std::unique_ptr<Message> spoiled(sound.New());
                spoiled->CopyFrom(sound);
                Spoil(*spoiled, path, value);
                const WireNumbers::Verdict verdict = Checked(*spoiled);
                // The bracket belongs to the prefix. Without it, a field whose name merely begins
                // with the name of the entries would be taken for one of them.
                const bool inEntry = kind.entries && path.starts_with(kind.entries->name() + "[");
                EXPECT_EQ(verdict.whole, !inEntry);
                if (inEntry)
                {
                    // In "transforms[1].scale" the name has 10 characters, the bracket stands at
                    // position 10 and the digit at 11, so the entry is '1' - '0' = 1.
                    const int entry = path[kind.entries->name().size() + 1] - '0';
                    EXPECT_EQ(verdict.refused, std::vector<int>{entry});
                    EXPECT_EQ(verdict.entries, 2);
                }
                // NaN is the one value that does not equal itself, so `value == value` is false
                // for it and picks "nan"; the other value of the loop is negative infinity. Where
                // is given the parsed message along with the verdict, since it names the field by
                // its path.
                EXPECT_EQ(WireNumbers::Where(*spoiled, kind, verdict),
                          fmt::format("{} = {}", path, value == value ? "-inf" : "nan"));
            }
        }
    }
}

TEST(WireNumbers, RefusedEntriesAreDroppedAndTheRestKeepTheirOrder)
{
    msg::SyncTransforms_S2C transforms;
    for (std::uint32_t id = 1; id <= 5; ++id)
    {
        msg::NetTransform& transform = *transforms.add_transforms();
        transform.set_uniqueid(id);
        // Ids start at 1 and indexes at 0. The even ids 2 and 4 get a NaN at indexes 1 and 3, and
        // id 5 gets an infinite scale at index 4, which leaves ids 1 and 3.
        transform.mutable_rotation()->set_w(id % 2 == 0 ? mc_NaN : 1.0f);
        transform.set_scale(id == 5 ? mc_Infinity : 1.0f);
    }
    const WireNumbers::Kind& kind = WireNumbers::KindOf<msg::SyncTransforms_S2C>();
    const WireNumbers::Verdict verdict = Checked(transforms);
    EXPECT_FALSE(verdict.whole);
    EXPECT_EQ(verdict.refused, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(verdict.entries, 5);
    EXPECT_EQ(WireNumbers::Where(transforms, kind, verdict), "transforms[1].rotation.w = nan");
    // The refused indexes count in the list as it was when the verdict was made. Once entries are
    // dropped the later ones move up, so the verdict no longer fits this message.
    WireNumbers::Drop(transforms, kind, verdict);
    ASSERT_EQ(transforms.transforms_size(), 2);
    EXPECT_EQ(transforms.transforms(0).uniqueid(), 1u);
    EXPECT_EQ(transforms.transforms(1).uniqueid(), 3u);
    EXPECT_EQ(WireNumbers::FindNonFinite(transforms), "");

    // An entry with two numbers that are no numbers is one refused entry.
    msg::CreateMinecarts_S2C minecarts;
    // Both spoiled numbers lie in entry 0, so index 0 must be listed once; a second listing would
    // make the verdict disagree with the list when its entries are dropped.
    minecarts.add_minecarts()->mutable_position()->set_x(mc_NaN);
    minecarts.mutable_minecarts(0)->mutable_position()->set_z(mc_Infinity);
    minecarts.add_minecarts()->set_uniqueid(4);
    const WireNumbers::Verdict minecart = Checked(minecarts);
    EXPECT_EQ(minecart.refused, std::vector<int>{0});
    EXPECT_EQ(minecart.entries, 2);
}

TEST(WireNumbers, BodiesThatAreCutOrHoldFieldsOfNoTypeOfTheirsAreReadAsTheParserReadsThem)
{
    msg::SyncWeaponUnit_C2S shot;
    shot.set_userid(7);
    shot.set_posx(1.0f);
    shot.set_posz(2.0f);
    // The body ends with a float field of five bytes, one for the tag and four for the value. Two
    // bytes less leave half of the value, four bytes less leave the tag alone.
    const std::string body = shot.SerializeAsString();
    const WireNumbers::Kind& kind = WireNumbers::KindOf<msg::SyncWeaponUnit_C2S>();
    // Cut in the middle of a float, and after a tag without its value.
    EXPECT_TRUE(WireNumbers::Check(kind, Bytes(body).first(body.size() - 2)).whole);
    EXPECT_TRUE(WireNumbers::Check(kind, Bytes(body).first(body.size() - 4)).whole);
    EXPECT_TRUE(WireNumbers::Check(kind, Bytes(body)).Sound());

    // Fields that no type of the protocol declares, or under a wire type other than the field's, hold nothing
    // that the parser takes as the field's number: a group, a varint where a float belongs, a float of
    // field 9.
    std::string unknown = body;
    // A tag is the field number times 8 plus the wire type. 0x4B and 0x4C open and close a group
    // of field 9 around a varint, 0x20 0x05 is field 4 as a varint, and 0x4D is field 9 as a float
    // with the little-endian bits 0x7FC00000, a NaN.
    for (const std::uint8_t byte :
         {0x4Bu, 0x08u, 0x01u, 0x4Cu, 0x20u, 0x05u, 0x4Du, 0x00u, 0x00u, 0xC0u, 0x7Fu})
        unknown.push_back(static_cast<char>(byte));
    // Shows that the parser accepts the body, keeping what it does not know aside. Only then is it
    // meaningful that the check passes it too.
    EXPECT_TRUE(msg::SyncWeaponUnit_C2S().ParseFromString(unknown));
    EXPECT_TRUE(WireNumbers::Check(kind, Bytes(unknown)).Sound());
    // A group that is never closed does not parse, and is refused.
    EXPECT_TRUE(WireNumbers::Check(kind, Bytes(body + "\x4B")).whole);

    // The same for the field that the message declares: an infinite posY (field 5) after the rest.
    std::string spoiled = body;
    // 0x2D is 5 * 8 + 5, field 5 as a four-byte value, and the bytes after it read as 0x7F800000,
    // positive infinity.
    for (const std::uint8_t byte : {0x2Du, 0x00u, 0x00u, 0x80u, 0x7Fu})
        spoiled.push_back(static_cast<char>(byte));
    EXPECT_TRUE(WireNumbers::Check(kind, Bytes(spoiled)).whole);

    // Doubles, outside the protocol, are read as floats are.
    google::protobuf::UninterpretedOption option;
    option.set_double_value(2.5);
    EXPECT_TRUE(Checked(option).Sound());
    option.set_double_value(-std::numeric_limits<double>::infinity());
    EXPECT_TRUE(Checked(option).whole);
    EXPECT_EQ(WireNumbers::FindNonFinite(option), "double_value = -inf");
}

TEST(WireNumbers, WhatTheCheckPassesOfAnyBodyThatParsesHoldsOnlyNumbersOnceItsRefusedEntriesAreDropped)
{
    // Bodies of every kind with a byte or three changed, some of which parse: a float's bytes made no
    // number, a tag turned into another, a length that now takes in the next field.
    std::mt19937 random(20240508);
    int parsed = 0;
    int refused = 0;
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        SCOPED_TRACE(kind.type->name());
        const Filled sound = FilledOf(kind);
        const std::string& body = sound.body;
        // An empty body has no byte to change, and the remainder by its size below would divide by
        // zero.
        if (body.empty())
            continue;
        for (int attempt = 0; attempt < 2000; ++attempt)
        {
            std::string changed = body;
            // `changes` is drawn once, before the loop, and lies between 1 and 3. The same
            // position may be drawn twice, so fewer bytes may differ in the end.
            for (int change = 0, changes = 1 + static_cast<int>(random() % 3); change < changes; ++change)
            {
                const std::size_t at = random() % changed.size();
                // A quarter of the draws force 0x7F, because a random byte rarely makes a float
                // non-finite. The 1.5f of `Fill` is 0x3FC00000; with its highest byte set to 0x7F
                // it becomes 0x7FC00000, a NaN.
                changed[at] = static_cast<char>(random() % 4 == 0 ? 0x7F : random() % 256);
            }
            const WireNumbers::Verdict verdict = WireNumbers::Check(kind, Bytes(changed));
            const std::unique_ptr<Message> message(sound.message->New());
            // Nothing is asked about bodies that the parser rejects, as no message comes out of
            // them. The verdict was made from the bytes alone, before it was known whether they
            // parse.
            if (!message->ParseFromString(changed))
                continue;
            ++parsed;
            if (verdict.whole)
            {
                ++refused;
                continue;
            }
            refused += verdict.refused.empty() ? 0 : 1;
            // Verdict and message come from the same changed bytes, so the refused indexes point
            // at the entries that the parser made. With nothing refused, the message must already
            // be finite as it is.
            WireNumbers::Drop(*message, kind, verdict);
            ASSERT_EQ(WireNumbers::FindNonFinite(*message), "") << testing::PrintToString(changed);
        }
    }
    // Guards against a test that passes without testing: if hardly a body parsed or was refused,
    // the loop above would have had next to nothing to compare.
    EXPECT_GT(parsed, 1000);
    EXPECT_GT(refused, 100);
}

/// The most entries of a list of the message's own fields, as the parse took them.
int MostEntries(const Message& message)
{
    // Stays 0 for a type without repeated fields. Lists inside nested messages are not looked
    // into, and of several lists the longest counts, not their sum.
    int most = 0;
    const Descriptor& type = *message.GetDescriptor();
    for (int index = 0; index < type.field_count(); ++index)
    {
        if (type.field(index)->is_repeated())
            most = std::max(most, message.GetReflection()->FieldSize(message, type.field(index)));
    }
    return most;
}

TEST(WireNumbers, TheWalkCountsTheEntriesOfTheListsOfAnyBodyThatParsesAsTheParserTakesThem)
{
    // Bodies of every kind, twice over (a second copy of a body adds its entries to the first's), and with a
    // byte or three changed.
    std::mt19937 random(20270102);
    int lists = 0;
    int counted = 0;
    for (const WireNumbers::Kind& kind : WireNumbers::Kinds())
    {
        SCOPED_TRACE(kind.type->name());
        const Filled sound = FilledOf(kind);
        const std::string& body = sound.body;
        lists += MostEntries(*sound.message) > 0 ? 1 : 0;
        // Protobuf merges joined bodies by appending repeated fields. A list that `Fill` gave two
        // entries therefore has 2, 4 and 6 in the three unchanged bodies.
        std::vector<std::string> bodies = {body};
        for (int copies = 2; copies <= 3; ++copies)
            bodies.push_back(bodies.back() + body);
        for (int attempt = 0; attempt < 500 && !body.empty(); ++attempt)
        {
            std::string changed = body + body;
            for (int change = 0, changes = 1 + static_cast<int>(random() % 3); change < changes; ++change)
                changed[random() % changed.size()] = static_cast<char>(random() % 256);
            bodies.push_back(std::move(changed));
        }
        for (const std::string& each : bodies)
        {
            const std::unique_ptr<Message> message(sound.message->New());
            if (!message->ParseFromString(each))
                continue;
            const WireNumbers::Verdict verdict = WireNumbers::Check(kind, Bytes(each));
            // Compared whatever else the verdict says: a body that is refused in whole or in part
            // must still be counted to its end.
            ASSERT_EQ(verdict.mostEntries, MostEntries(*message)) << testing::PrintToString(each);
            // More than two entries means that the list outgrew what `Fill` put into one body, so
            // the count really ran over a second copy.
            counted += verdict.mostEntries > 2 ? 1 : 0;
        }
    }
    EXPECT_GE(lists, 14) << "every kind with a list";
    // The doubled and tripled bodies give two such counts for each kind with a list, 28 for 14
    // kinds. Being greater than that takes at least one more, such as from a changed body.
    EXPECT_GT(counted, 14 * 2);

    // A list of numbers comes packed, one number to a field, or both: each number is an entry.
    std::string traps = "\x0A\x03\x01\x80\x01"; // packed: 1, 128
    traps += "\x08\x05\x08\x06\x08\x07";        // one to a field: 5, 6, 7
    // The length is given because the second byte is zero; taken as a C string, the literal would
    // end after the first byte.
    traps += std::string("\x12\x00", 2);        // a field that no type declares
    msg::DestroyTraps_S2C destroyed;
    ASSERT_TRUE(destroyed.ParseFromString(traps));
    // Two numbers from the packed field and three from the single ones make 5. The parser's own
    // count is pinned first, so the check below is measured against it.
    ASSERT_EQ(destroyed.traps_size(), 5);
    EXPECT_EQ(WireNumbers::Check(WireNumbers::KindOf<msg::DestroyTraps_S2C>(), Bytes(traps)).mostEntries, 5);

    // An entry that holds what is no number leaves the count whole.
    msg::SyncTransforms_C2S transforms;
    for (int entry = 0; entry < 6; ++entry)
        transforms.add_transforms()->set_scale(entry == 1 ? mc_NaN : 1.0f);
    EXPECT_EQ(Checked(transforms).mostEntries, 6);
}

} // namespace
} // namespace Orvane::Tests
