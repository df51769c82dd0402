/*
 * Declares a few small types through the reflection macros and checks what is built on those
 * declarations: lookup by name, members and methods called on an untyped object, checked
 * conversions, JSON and cloning. `Street` gathers the kinds of field, and `Lantern` stands for a
 * derived object held through a pointer to its base. One JSON text is read, cloned and written
 * back unchanged, while the error cases fix how a message names the file and field, and how little
 * of the input it repeats.
 */
#include "engine/base/Clone.h"
#include "engine/base/Json.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/base/Text.h"

#include <gmock/gmock.h>

namespace Orvane::Engine
{
namespace
{

using testing::HasSubstr;
using testing::ThrowsMessage;

// 3 is left without a name, which the conversion to text relies on below.
enum class Fuel : std::uint8_t
{
    Oil = 1,
    Gas = 4,
};
ORVANE_ENUM(Fuel, Oil, Gas)

struct Label : Attribute
{
    explicit Label(std::string labelText) : text(std::move(labelText)) {}
    std::string text;
};

struct Spot
{
    float x = 0;
    int y = 0;

    // The macro takes the type, its base or `void`, and then the fields; JSON writes them in this
    // order.
    ORVANE_TYPE(Spot, void, x, y)
};

struct Lamp
{
    // `Create<Lamp>` hands out a `Lantern` as a `unique_ptr<Lamp>`, which is deleted through this
    // destructor.
    virtual ~Lamp() = default;

    int id = -1;
    std::shared_ptr<Lamp> spare;

    ORVANE_TYPE(Lamp, void, id, spare)
};

/// Stands first among the bases, so that a `Lantern` and its `Lamp` have different addresses.
struct Portable
{
    virtual ~Portable() = default;
    double weight = 0;
};

// Its `Lamp` part does not start at the object's own address, so reflection has to adjust the
// pointer whenever it goes between the two. A plain reinterpretation would read `weight` as lamp
// data.
class Lantern : public Portable, public Lamp
{
public:
    int Level() const { return m_Level; }
    // The cap shows that a call went through the setter: 99 comes back as 10.
    void SetLevel(int level) { m_Level = std::min(level, 10); }
    static void Count(int amount) { ms_Count += amount; }

    inline static int ms_Count = 0;

private:
    Fuel m_Fuel = Fuel::Oil;
    int m_Level = 0;

    // `m_Level` is not among the fields; it is reached as the property `Level`. `m_Fuel` appears
    // in JSON as "fuel", without its prefix.
    ORVANE_TYPE(Lantern, Lamp, m_Fuel)
    ORVANE_PROPERTIES(Level)
    ORVANE_METHODS(SetLevel, Count)
    ORVANE_ATTRIBUTES(Label("portable"))
};

struct Street
{
    std::string name;
    std::vector<std::shared_ptr<Lamp>> lamps;
    OrderedMap<int, Spot> spots;
    OrderedSet<std::string> tags;
    // The elements of `vector<bool>` are packed bits with no address of their own, so they cannot
    // be handled through a pointer to the element as in other vectors.
    std::vector<bool> lit;
    std::array<std::int16_t, 2> ends{};
    std::optional<std::uint64_t> code;

    ORVANE_TYPE(Street, void, name, lamps, spots, tags, lit, ends, code)
};

// This must be byte for byte what `ToJson` writes, as the round trip compares whole texts. Key 9
// stands before 3 and "b" before "a" to show that insertion order is kept. NaN is a string because
// JSON has no number for it, `code` is the largest 64-bit value, which a double would round, and
// "$type" appears where the object is not of the declared type.
constexpr std::string_view mc_Street =
    R"({"name":"长街","lamps":[{"id":1,"spare":null},null,)"
    R"({"$type":"Orvane.Engine.Lantern","id":2,"spare":null,"fuel":"Gas","Level":7}],)"
    R"("spots":{"9":{"x":0.1,"y":-2},"3":{"x":"NaN","y":0}},"tags":["b","a"],"lit":[true,false,true],)"
    R"("ends":[-5,5],"code":18446744073709551615})";

TEST(TypeTest, DeclarationGivesNamesBasesMembersMethodsAndAttributes)
{
    const Type* type = TypeRegistry::Find("Lantern", &TypeOf<Lamp>());
    ASSERT_EQ(type, TypeRegistry::FindIn("Orvane.Tests", "Orvane.Engine.Lantern"));
    // The second argument limits the search to kinds of that type, and a `Lantern` is no `Spot`.
    EXPECT_EQ(TypeRegistry::Find("Lantern", &TypeOf<Spot>()), nullptr);
    EXPECT_EQ(type->FindAttribute<Label>()->text, "portable");

    const std::unique_ptr<Lamp> lamp = type->Create<Lamp>();
    const TypedPointer object = TypedPointer::To(*lamp);
    // The text is converted to the field's type on the way in, as the double 99.0 is for
    // `SetLevel`.
    type->FindMember("id")->Set(object, "12");
    type->FindMethod("SetLevel")->Invoke(object, 99.0);
    // `Count` is static, so it is called with an empty object.
    type->FindMethod("Count")->Invoke({}, 3);

    EXPECT_EQ(lamp->id, 12);
    EXPECT_EQ(type->FindMember("Level")->Get(object).To<int>(), 10);
    EXPECT_EQ(Lantern::ms_Count, 3);
}

TEST(ValueTest, ConversionsAreChecked)
{
    EXPECT_EQ(Value(2.5f).To<int>(), 2);
    EXPECT_EQ(Value(" -128 ").To<std::int8_t>(), -128);
    EXPECT_EQ(Value("Gas").To<Fuel>(), Fuel::Gas);
    EXPECT_EQ(Value(Fuel{3}).ToString(), "3");
    EXPECT_EQ(Value(7).To<std::optional<std::string>>(), "7");
    // A byte holds 0 to 255, so 256 and -1 are out of range; the others are no number, no whole
    // number, or no value at all.
    for (const Value& bad : {Value(256), Value(-1), Value(NAN), Value("1.5"), Value(Spot{}), Value()})
        EXPECT_THROW(bad.To<std::uint8_t>(), ConversionError) << bad.ToString();

    const std::shared_ptr<Lamp> lantern = std::make_shared<Lantern>();
    EXPECT_EQ(Value(lantern).To<std::shared_ptr<Lantern>>(), lantern);
    // The pointer's static type is the same as above; what decides is the object itself, which is
    // a plain `Lamp`.
    EXPECT_THROW(Value(std::make_shared<Lamp>()).To<std::shared_ptr<Lantern>>(), ConversionError);
}

TEST(JsonTest, EveryKindSurvivesReadingCloningAndWriting)
{
    EXPECT_EQ(ToJson(Clone(FromJson<Street>(mc_Street))), mc_Street);
}

TEST(JsonTest, ErrorsNameTheFileAndTheField)
{
    // The message gives the path to the field, with list positions and map keys. The row of
    // brackets must meet a depth limit before recursion uses up the stack. The two texts with an
    // explicit length contain a NUL, which must count as a stray character and not as the end: the
    // object before the first one is 12 characters long, so the error is in column 13.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"name":)", "a.json: parse error at line 1"},
        {R"({"name":5})", "a.json: name: expected string, found number"},
        {R"({"lamps":[{},{"$type":"Spot"}]})", R"(a.json: lamps[1].$type: "Spot" is no known kind of Lamp)"},
        {R"({"lamps":[{"id":3000000000}]})", R"(lamps[0].id: cannot convert "3000000000" to int)"},
        {R"({"lamps":[{"$type":"Lantern","fuel":"Wax"}]})", R"(lamps[0].fuel: cannot convert "Wax" to Fuel)"},
        {R"({"spots":{"1":[1]}})", "spots.1: expected 2 numbers, found 1"},
        {R"({"ends":[1,2,3]})", "ends: expected 2 elements, found 3"},
        {R"({"nmae":""})", R"(Street has no field "nmae")"},
        {std::string(100000, '['), "nested too deeply"},
        {std::string("{\"name\":\"a\"}\0{\"lamps\"", 21), "a.json: parse error at line 1, column 13"},
        {std::string("{\n\"name\":\"a\"}\n\0", 15), "a.json: parse error at line 3, column 1"},
        {"{\"nm\\u001b[2Jae\":\"\"}", "Street has no field \"nm\uFFFD[2Jae\""},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT([&] { FromJson<Street>(text, "a.json"); }, ThrowsMessage<JsonError>(HasSubstr(message)));

    // What the reader quotes of a long text stays short, and UTF-8.
    try
    {
        // The opening takes 9 characters and the x's 100000, which puts the bad byte in column
        // 100010.
        FromJson<Street>("{\"name\":\"" + std::string(100000, 'x') + "\xFF\"}", "a.json");
        ADD_FAILURE() << "read";
    }
    catch (const JsonError& error)
    {
        const std::string message = error.what();
        EXPECT_THAT(message, HasSubstr("a.json: parse error at line 1, column 100010"));
        EXPECT_LT(message.size(), 400u);
        // Decoding replaces bad bytes, so text that comes back unchanged was valid UTF-8.
        EXPECT_TRUE(EncodeUtf8(DecodeUtf8(message)) == message);
    }
}

TEST(JsonTest, AnErrorQuotesOnlyAShortLineOfValidTextOfWhatItRead)
{
    // The escape is plain ASCII in the JSON and turns into a control character when parsed, so it
    // reaches the message by way of the parsed name.
    const std::string longName = "\\u001b[2J" + std::string(100000, 'n');
    // The long text arrives by a different way in each case: an invalid byte, an unclosed string,
    // an unknown field, an unknown type and a map key that is no number.
    const std::string cases[] = {
        "{\"name\":\"\xFF" + std::string(100000, 'a') + "\"}",
        "{\"name\":\"" + std::string(100000, 'a'),
        "{\"" + longName + "\":1}",
        R"({"lamps":[{"$type":")" + longName + "\"}]}",
        R"({"spots":{")" + longName + R"(":[1]}})",
    };
    for (const std::string& text : cases)
    {
        try
        {
            FromJson<Street>(text, "a.json");
            ADD_FAILURE() << "took " << text.substr(0, 40);
        }
        catch (const JsonError& error)
        {
            const std::string_view message = error.what();
            EXPECT_LT(message.size(), 500u) << message.substr(0, 500);
            EXPECT_EQ(EncodeUtf8(DecodeUtf8(message)), message);
            // Bytes of multi-byte characters are negative where `char` is signed; the first test
            // leaves them out.
            EXPECT_TRUE(std::ranges::none_of(message, [](char c) { return c >= 0 && c < ' '; })) << message;
        }
    }
}

TEST(JsonTest, LenientReadingTakesWhatPeersSend)
{
    // "X" matches `x` whatever its case, text is converted to a number, null leaves the default,
    // and the unknown "z" is skipped.
    const auto spot = FromJson<Spot>(R"({"X":"1.5","y":null,"z":[]})", {}, {.lenient = true});
    EXPECT_EQ(spot.x, 1.5f);
    EXPECT_EQ(spot.y, 0);
}

TEST(CloneTest, SharedObjectsAndCyclesAreCopiedOnce)
{
    const std::shared_ptr<Lamp> lantern = std::make_shared<Lantern>();
    // The lantern now owns itself, so a copy that did not remember finished objects would never
    // end.
    lantern->spare = lantern;
    const Street copy = Clone(Street{.lamps = {lantern, lantern}});

    EXPECT_NE(copy.lamps[0], lantern);
    EXPECT_EQ(copy.lamps[0], copy.lamps[1]);
    EXPECT_EQ(copy.lamps[0]->spare, copy.lamps[0]);
    // JSON writes objects by value and has no form for a cycle.
    EXPECT_THROW(ToJson(copy), JsonError);
    // Both cycles are broken by hand; otherwise the reference counts never reach zero and the
    // objects leak.
    lantern->spare = copy.lamps[0]->spare = nullptr;
}

} // namespace
} // namespace Orvane::Engine
