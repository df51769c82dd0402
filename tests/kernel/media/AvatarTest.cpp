/*
 * Checks the byte records that store a character's look, both by exact bytes and by reading them
 * back. A record is a count of entries, then for each entry a flag byte and a payload whose layout
 * depends on the flag. CharacterModifier writes and reads such records, as a whole or by the
 * categories head, hair and others, and CharacterModifyUtils splits, merges and fills them.
 * Malformed input has to end in AvatarRecordError, while an unknown flag is logged and skipped.
 */
#include "kernel/data/tables/HumanSOConfig.h"
#include "kernel/media/avatar/CharacterModifier.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{
namespace
{

using testing::ElementsAre;
using testing::Pair;

using Bytes = AvatarBytes;

class AvatarTest : public KernelTest
{
protected:
    /// A table holding only a part map with `Head` 1001, `Hair` 2001 and `Upper` 3001, in that order.
    static CharacterModifier Dressed()
    {
        // Parts keep the order in which they are added, and the byte comparisons below depend on
        // that order.
        CharacterModifier modifier;
        auto* parts = modifier.GetOrCreateModifier<CharacterModifyPart>(CharacterModifyFlag::Part);
        parts->ModifyData(CharacterPartType::Head, 1001);
        parts->ModifyData(CharacterPartType::Hair, 2001);
        parts->ModifyData(CharacterPartType::Upper, 3001);
        return modifier;
    }

    // Copies the part map into a list in its stored order. A table without a part map and one with
    // an empty map both give an empty list, so tests that need the difference ask ExistModifier.
    static std::vector<std::pair<CharacterPartType, int>> Parts(const CharacterModifier& modifier)
    {
        const auto* parts = modifier.GetModifier<CharacterModifyPart>(CharacterModifyFlag::Part);
        if (!parts)
            return {};
        return {parts->Data().begin(), parts->Data().end()};
    }
};

TEST_F(AvatarTest, AWholeRecordSplitsIntoItsCategoriesAndMergesBack)
{
    const Bytes whole = Dressed().Serialize();
    // One entry, flag 1 for parts, three parts, then a slot byte and a 16-bit id, low byte first,
    // for each. Head is slot 0 and 1001 is 0x03E9, so it reads 00 E9 03.
    EXPECT_EQ(whole, (Bytes{0x01, 0x01, 0x03, 0x00, 0xE9, 0x03, 0x01, 0xD1, 0x07, 0x02, 0xB9, 0x0B}));

    const auto split = CharacterModifyUtils::SplitDressed(&whole);
    ASSERT_TRUE(split.head && split.hair && split.others);
    // A category record is complete in itself: it has its own entry count, flag and part count,
    // now 1 instead of 3.
    EXPECT_EQ(*split.head, (Bytes{0x01, 0x01, 0x01, 0x00, 0xE9, 0x03}));
    EXPECT_EQ(*split.hair, (Bytes{0x01, 0x01, 0x01, 0x01, 0xD1, 0x07}));
    EXPECT_EQ(*split.others, (Bytes{0x01, 0x01, 0x01, 0x02, 0xB9, 0x0B}));
    // Merging head, hair and others in this order gives back the same bytes because the parts were
    // added in that order.
    EXPECT_EQ(CharacterModifyUtils::MergeDressed(&*split.head, &*split.hair, &*split.others), whole);
    // In any order the three records rebuild the same table.
    CharacterModifier again;
    again.LoadOthers(&*split.others);
    again.LoadHead(&*split.head);
    again.LoadHair(&*split.hair);
    // The content is the same as before, but the order follows the loads, with Upper first.
    EXPECT_THAT(Parts(again),
                ElementsAre(Pair(CharacterPartType::Upper, 3001), Pair(CharacterPartType::Head, 1001),
                            Pair(CharacterPartType::Hair, 2001)));

    // A record without bytes counts as absent: it splits into nothing, and merging nothing but
    // null and empty records gives no record rather than one with a zero count.
    const Bytes empty;
    const auto none = CharacterModifyUtils::SplitDressed(&empty);
    EXPECT_FALSE(none.head || none.hair || none.others);
    EXPECT_EQ(CharacterModifyUtils::MergeDressed(nullptr, &empty, nullptr), std::nullopt);
}

TEST_F(AvatarTest, PayloadsKeepTheirWidths)
{
    // Values that do not fit their field are chosen on purpose. A blend shape loses its fraction,
    // 37.8 to 37; -1 in 16 unsigned bits returns as 65535; 70000 keeps its low 16 bits, 4464; and
    // a slot of None is stored as the byte 255. The key -7 survives with its sign.
    CharacterModifier modifier;
    modifier.GetOrCreateModifier<CharacterModifyBlendShape>(CharacterModifyFlag::BlendShape)
        ->ModifyData(4, 37.8f);
    modifier.GetOrCreateModifier<CharacterModifyProperties>(CharacterModifyFlag::Properties)
        ->ModifyData(-7, -1);
    modifier.GetOrCreateModifier<CharacterModifyPart>(CharacterModifyFlag::Part)
        ->ModifyData(CharacterPartType::None, 70000);
    modifier.GetOrCreateModifier<CharacterModifyFaceMesh>(CharacterModifyFlag::FaceMesh)->InitData("abc", "");

    CharacterModifier read;
    read.Deserialize(modifier.Serialize());
    EXPECT_THAT(read.GetModifier<CharacterModifyBlendShape>(CharacterModifyFlag::BlendShape)->Data(),
                ElementsAre(Pair(4, 37.0f)));
    EXPECT_THAT(read.GetModifier<CharacterModifyProperties>(CharacterModifyFlag::Properties)->Data(),
                ElementsAre(Pair(-7, 65535)));
    EXPECT_THAT(Parts(read), ElementsAre(Pair(static_cast<CharacterPartType>(255), 70000 & 0xFFFF)));
    EXPECT_EQ(read.GetModifier<CharacterModifyFaceMesh>(CharacterModifyFlag::FaceMesh)->TupleDate(),
              std::pair(std::optional<std::string>("abc"), std::optional<std::string>("")));

    CharacterModifier face;
    face.GetOrCreateModifier<CharacterModifyFaceMesh>(CharacterModifyFlag::FaceMesh)->InitData("abc", "");
    // One entry, flag 0x10, then two strings that each start with their length: 3 and the letters
    // abc, then 0 for the empty string, which comes back as a present value and not as a missing
    // one.
    EXPECT_EQ(face.Serialize(), (Bytes{0x01, 0x10, 0x03, 0x61, 0x62, 0x63, 0x00}));
    // Only the head record carries the face parts, and a slot of type None goes into no category.
    EXPECT_EQ(modifier.SerializeHair(), Bytes{0x00});
    EXPECT_EQ(modifier.SerializeOthers(), Bytes{0x00});
    CharacterModifier head;
    // This record is not empty, as it carries the face data, yet loading it creates no part map,
    // because the one part had the slot None.
    const Bytes headRecord = modifier.SerializeHead();
    head.LoadHead(&headRecord);
    EXPECT_FALSE(head.ExistModifier(CharacterModifyFlag::Part));
}

TEST_F(AvatarTest, CategoryRecordsMergeIntoTheTable)
{
    CharacterModifier source;
    // Upper and Hat both belong to the others category, as does Shoes in the target below.
    auto* body = source.GetOrCreateModifier<CharacterModifyPart>(CharacterModifyFlag::Part);
    body->ModifyData(CharacterPartType::Upper, 5);
    body->ModifyData(CharacterPartType::Hat, 6);
    const Bytes others = source.SerializeOthers();

    CharacterModifier target;
    auto* worn = target.GetOrCreateModifier<CharacterModifyPart>(CharacterModifyFlag::Part);
    worn->ModifyData(CharacterPartType::Head, 1);
    worn->ModifyData(CharacterPartType::Shoes, 2);
    // Loading a category replaces it as a whole: Shoes goes although the record does not mention
    // it, Head stays, and the new parts are appended after it.
    target.LoadOthers(&others);
    EXPECT_THAT(Parts(target),
                ElementsAre(Pair(CharacterPartType::Head, 1), Pair(CharacterPartType::Upper, 5),
                            Pair(CharacterPartType::Hat, 6)));

    const Bytes whole = target.Serialize();
    const Bytes noOthers;
    // An empty category record changes nothing, so it does not strip the parts of that category.
    EXPECT_EQ(CharacterModifyUtils::MergeOthers(&whole, &noOthers), whole);
    CharacterModifier empty;
    // A table without entries is still one byte long, the zero count. That differs from an empty
    // byte list, which Deserialize refuses.
    EXPECT_EQ(empty.Serialize(), Bytes{0x00});
    EXPECT_EQ(empty.SerializeHead(), Bytes{0x00});
}

TEST_F(AvatarTest, BadRecordsFailWithoutReadingPastTheirEnd)
{
    CharacterModifier modifier;
    modifier.Deserialize(Bytes{0x00});
    EXPECT_TRUE(modifier.Modifies().empty());

    // Flag 3 is logged by its bits and the next byte is read as the next flag.
    modifier.Deserialize(Bytes{0x02, 0x03, 0x04, 0x2A, 0x00});
    EXPECT_EQ(m_Console.Count("The modifier is invalid: Part, BlendShape"), 1);
    EXPECT_EQ(modifier.GetModifier<CharacterModifyMaterial>(CharacterModifyFlag::Material)->Data(), 42);

    // The cases fail at different points. The cut record announces two parts and ends inside the
    // first id. The huge string decodes to a length of 2147483647 with one byte left, the long
    // varint has a sixth byte, the next one exceeds a signed 32-bit length, and the last one
    // repeats flag 4.
    const struct
    {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short", {0x01, 0x01, 0x02, 0x00, 0xE9}},
        {"huge string", {0x01, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x61}},
        {"long varint", {0x01, 0x10, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"past int32", {0x01, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"twice", {0x02, 0x04, 0x01, 0x00, 0x04, 0x02, 0x00}},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(modifier.Deserialize(bytes), AvatarRecordError);
    }
    // The entry before the second one of a flag stays.
    EXPECT_EQ(modifier.GetModifier<CharacterModifyMaterial>(CharacterModifyFlag::Material)->Data(), 1);
    // The span covers the four middle cases. The empty record is left out because LoadHead accepts
    // it, as the call after the loop shows.
    for (const auto& [name, bytes] : std::span(cases).subspan(1, 4))
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(modifier.LoadHead(&bytes), AvatarRecordError);
    }
    const Bytes none;
    modifier.LoadHead(&none);

    modifier.Deserialize(nullptr);
    EXPECT_EQ(m_Console.Count("CharacterModifier deserialize bytes is null!"), 1);
    // A flag must be a single known bit. The value 3 is reported by the names of its two bits, and
    // 32, which has no name, by its number.
    EXPECT_EQ(modifier.GetOrCreateModifier<CharacterModifyPart>(static_cast<CharacterModifyFlag>(3)),
              nullptr);
    EXPECT_EQ(m_Console.Count("The modifier does not exist: Part, BlendShape"), 1);
    EXPECT_EQ(modifier.GetModifier<CharacterModifyPart>(static_cast<CharacterModifyFlag>(32)), nullptr);
    EXPECT_EQ(m_Console.Count("The modifier does not exist: 32"), 1);
}

TEST_F(AvatarTest, DefaultsComeFromTheHumanTable)
{
    TestTables()
        .Table<HumanSOConfig>(R"([{"id": 1, "parts": {"Head": 10, "Upper": 30}}, {"id": 2}])")
        .Install(m_Content.Path());
    const auto records = CharacterModifyUtils::DefaultDressed(Gender::Male);
    // Both parts of row 1 are in the first record: slot 0 with id 10 and slot 2 with id 30. The
    // third record has nothing to hold and is the lone zero count.
    EXPECT_EQ(records[0], (Bytes{0x01, 0x01, 0x02, 0x00, 0x0A, 0x00, 0x02, 0x1E, 0x00}));
    EXPECT_EQ(records[2], Bytes{0x00});

    Engine::OrderedMap<CharacterPartType, int> parts{{CharacterPartType::Hair, 4}};
    // Row 2 exists but lists no parts, so the map stays as it was without a message. Unknown is
    // looked up as id 0, which has no row and is logged.
    CharacterModifyUtils::FillDefaultParts(Gender::Female, &parts);
    CharacterModifyUtils::FillDefaultParts(Gender::Unknown, &parts);
    EXPECT_THAT(parts, ElementsAre(Pair(CharacterPartType::Hair, 4)));
    EXPECT_EQ(m_Console.Count("HumanSOConfig data not found: 0"), 1);

    CharacterModifyBlendShape shape;
    // Values are held within 0 to 100 when they are set. That leaves -1 free as the answer of
    // RemoveData for a key that is not there.
    shape.ModifyData(1, 150.0f);
    shape.ModifyData(2, -3.0f);
    EXPECT_THAT(shape.Data(), ElementsAre(Pair(1, 100.0f), Pair(2, 0.0f)));
    EXPECT_EQ(shape.RemoveData(9), -1.0f);
}

} // namespace
} // namespace Orvane::Tests
