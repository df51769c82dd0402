/*
 * Tests the reflection helpers: finding types, parsing their names, converting values and copying
 * object graphs, together with the decimal number they convert to. The small types at the top are
 * registered through macros, and the helpers see only what is registered. Conversions fail in two
 * ways, by throwing or by logging and returning an empty result, and the tests pin which call does
 * which. The graph tests all use Node, whose shared pointers allow shared children and cycles.
 */
#include "kernel/core/runtime/TypeUtils.h"

#include "engine/base/DateTime.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/runtime/AssembliesUtils.h"
#include "kernel/core/runtime/CloneUtils.h"
#include "kernel/core/runtime/Decimal.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using TypeUtilsTest = KernelTest;
using testing::ElementsAre;
using testing::StartsWith;

// Reflected as a template, so a search can name either one instantiation or the template as a
// whole.
template <class Row>
struct Table
{
    virtual ~Table() = default;

    ORVANE_TYPE(Table, void)
};

struct Ores : Table<int>
{
    ORVANE_TYPE(Ores, Table<int>)
};

struct Gems : Table<float>
{
    ORVANE_TYPE(Gems, Table<float>)
};

struct TableAttribute : Inspector::DataSOAttribute
{
    using DataSOAttribute::DataSOAttribute;
};

// Four entries, of which a search for TableAttribute may return the first two. Table<char> names
// the base itself and not a type derived from it, and the last entry has the plain attribute
// class. The order of these lines is the order of the results.
ORVANE_LIBRARY_ATTRIBUTE(TableAttribute(&TypeOf<Ores>(), &TypeOf<int>()))
ORVANE_LIBRARY_ATTRIBUTE(TableAttribute(&TypeOf<Gems>(), &TypeOf<float>()))
ORVANE_LIBRARY_ATTRIBUTE(TableAttribute(&TypeOf<Table<char>>(), &TypeOf<char>()))
ORVANE_LIBRARY_ATTRIBUTE(Inspector::DataSOAttribute(&TypeOf<Ores>(), nullptr))

enum class Size : std::uint8_t
{
};

// Has no default constructor, so reflection has no way to create one. The tests use it as the
// object that cannot be converted to or copied.
struct Socket
{
    explicit Socket(int) {}

    ORVANE_TYPE(Socket, void)
};

struct Node
{
    std::shared_ptr<Socket> socket;
    std::string name;
    std::shared_ptr<Node> left;
    std::shared_ptr<Node> right;

    ORVANE_TYPE(Node, void, socket, name, left, right)
};

// Both sides of the root point at the same leaf, so a copy shows whether sharing was kept by
// comparing its two pointers.
std::shared_ptr<Node> Diamond()
{
    const auto leaf = std::make_shared<Node>(Node{.name = "leaf"});
    return std::make_shared<Node>(Node{.name = "root", .left = leaf, .right = leaf});
}

TEST_F(TypeUtilsTest, TablesAreFoundByBaseOrByTemplateInDeclarationOrder)
{
    const auto all = TypeUtils::FindSOs<Table, TableAttribute>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].configType, &TypeOf<Ores>());
    EXPECT_EQ(all[1].dataType, &TypeOf<float>());
    EXPECT_EQ(m_Console.Count("TypeUtils find dataSO type( Orvane.Tests.Ores ) in assembly: Orvane.Kernel"),
              1);

    const auto some = TypeUtils::FindSOs<Table<float>, TableAttribute>();
    ASSERT_EQ(some.size(), 1u);
    EXPECT_EQ(some[0].configType, &TypeOf<Gems>());
    // Nothing derives from Table<bool>, yet both tables are found, so this look-up goes by the
    // template and ignores the argument. Here Gems comes before Ores, unlike the declaration order
    // above.
    EXPECT_THAT(AssembliesUtils::GetSubclassTypes<Table<bool>>(),
                ElementsAre(&TypeOf<Gems>(), &TypeOf<Ores>()));
}

TEST_F(TypeUtilsTest, TypesAreParsedFromKeywordsAndFullNamesInAnyCase)
{
    const struct
    {
        const char* text;
        const Type* type;
    } cases[] = {
        {"VecTor3", &TypeOf<Vector3>()},
        {"SceneObject", &TypeOf<SceneObject>()},
        {"ulong", &TypeOf<std::uint64_t>()},
        {"orvane.tests.ORES", &TypeOf<Ores>()},
        {"", nullptr},
        {"Ores", nullptr},
    };
    // A short name works for the engine types in the list but not for Ores, which needs its full
    // name. Empty text gives null silently, so only one error is logged.
    for (const auto& [text, type] : cases)
        EXPECT_EQ(TypeUtils::ParseType(text), type) << text;
    EXPECT_THAT(m_Console.Errors(), ElementsAre("TypeUtils parse type exception: Ores"));
}

TEST_F(TypeUtilsTest, ScalarsAreConvertedAndOtherTypesLeaveTheValue)
{
    // The type that comes back can differ from the wanted one: an enum gives its underlying
    // integer, and an unsupported class leaves the string as it was. Text and characters also
    // differ by direction, as "A" becomes the unit 65 while a character becomes the text "A".
    const struct
    {
        Value value;
        const Type& wanted;
        const Type& given;
        const char* text;
    } cases[] = {
        {"12", TypeOf<int>(), TypeOf<int>(), "12"},
        {"12", TypeOf<Size>(), TypeOf<std::uint8_t>(), "12"},
        {"12", TypeOf<Ores>(), TypeOf<std::string>(), "12"},
        {{}, TypeOf<float>(), TypeOf<float>(), "0"},
        {"A", TypeOf<char16_t>(), TypeOf<char16_t>(), "65"},
        {u'A', TypeOf<std::string>(), TypeOf<std::string>(), "A"},
        {1e-5, TypeOf<Decimal>(), TypeOf<Decimal>(), "0.00001"},
        {*Decimal::Parse("2.5"), TypeOf<int>(), TypeOf<int>(), "2"},
    };
    for (const auto& [value, wanted, given, text] : cases)
    {
        const Value converted = TypeUtils::ConvertType(value, &wanted);
        EXPECT_EQ(converted.GetType(), &given) << wanted.name;
        EXPECT_EQ(converted.ToString(), text) << wanted.name;
    }
    EXPECT_EQ(TypeUtils::ConvertType("2024-02-29 10:30:00", &TypeOf<DateTime>()).TryGet<DateTime>()->Day(),
              29);
    // 300 does not fit the byte under Size, and "AB" is more than one character. Both throw, where
    // an unsupported type would not.
    EXPECT_THROW(TypeUtils::ConvertType("300", &TypeOf<Size>()), ConversionError);
    EXPECT_THROW(TypeUtils::ConvertType("AB", &TypeOf<char16_t>()), ConversionError);
}

TEST_F(TypeUtilsTest, FailedConversionsAreLoggedAndGiveNothing)
{
    // The order of these calls matters, because the console lines are compared as a whole. "seven"
    // logs two lines and gives 0, while an empty value gives 0 without a line.
    EXPECT_EQ(TypeUtils::ConvertStruct<int>("7"), 7);
    EXPECT_EQ(TypeUtils::ConvertStruct<int>("seven"), 0);
    EXPECT_EQ(TypeUtils::ConvertStruct<int>({}), 0);
    EXPECT_FALSE(TypeUtils::ConvertType("7", &TypeOf<std::vector<int>>()).HasValue());
    EXPECT_FALSE(TypeUtils::ConvertObject("7", TypeOf<Socket>()).HasValue());
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre(StartsWith("TypeUtils convert<int> failure: Orvane::Engine::ConversionError"),
                            "TypeUtils convert<int> failure: return default!",
                            StartsWith("TypeUtils convert object type std.vector"),
                            "TypeUtils convert object type Orvane.Tests.Socket failure: return null!"));

    const std::shared_ptr<Table<int>> ores = std::make_shared<Ores>();
    // A class conversion is a checked cast: success returns the same object, not a copy, and a
    // wrong type gives null.
    EXPECT_EQ(TypeUtils::ConvertClass<Ores>(ores), ores);
    EXPECT_FALSE(TypeUtils::ConvertClass<Gems>(ores));
}

TEST(DecimalTest, KeepsTwentyEightDigitsExactly)
{
    // Digits beyond 28 decimals are rounded with ties to even: 15E-29 is 1.5 units of the last
    // place and gives 2, 2.5 units also give 2, and 2.51 give 3. 1E28 needs 29 digits and is
    // refused. Trailing zeros are kept, leading ones are dropped.
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {" -0012.50 ", "-12.50"},
        {"0", "0"},
        {".5", "0.5"},
        {"1.5e3", "1500"},
        {"1234567890123456789012345678", "1234567890123456789012345678"},
        {"15E-29", "0.0000000000000000000000000002"},
        {"25E-29", "0.0000000000000000000000000002"},
        {"251E-30", "0.0000000000000000000000000003"},
        {"1E28", "none"},
        {"1.2.3", "none"},
        {"-", "none"},
        {"1e", "none"},
        {"NaN", "none"},
    };
    for (const auto& [text, expected] : cases)
    {
        const std::optional<Decimal> number = Decimal::Parse(text);
        EXPECT_EQ(number ? number->ToString() : "none", expected) << text;
    }
}

TEST_F(TypeUtilsTest, CopyByReflectionKeepsCyclesAndSkipsWhatCannotBeCreated)
{
    const auto root = Diamond();
    // Closes a cycle, so a copier that did not remember the nodes it had already copied would
    // never finish.
    root->left->left = root;
    root->socket = std::make_shared<Socket>(1);

    const auto copy = CloneUtils::DeepByReflect(root);
    EXPECT_NE(copy->left, root->left);
    EXPECT_EQ(copy->left, copy->right);
    EXPECT_EQ(copy->left->left, copy);
    EXPECT_EQ(copy->left->name, "leaf");
    // The member that cannot be created is left null with one error, and the rest of the graph is
    // still copied. The binary copy of the same graph throws instead.
    EXPECT_FALSE(copy->socket);
    EXPECT_EQ(m_Console.Errors().size(), 1u);
    EXPECT_THROW(CloneUtils::DeepByBinary(root), ConversionError);

    // Shared pointers in a cycle never reach a count of zero, so both the original and the copy
    // must be opened by hand or they leak.
    root->left->left.reset();
    copy->left->left.reset();
}

TEST_F(TypeUtilsTest, OnlyTheCopyThroughADocumentSplitsASharedObject)
{
    const auto graph = CloneUtils::DeepByBinary(Diamond());
    // The document writes the leaf once for each side, so reading it back gives two separate nodes
    // with equal content.
    const auto tree = CloneUtils::DeepByXml(Diamond());
    EXPECT_EQ(graph->left, graph->right);
    EXPECT_NE(tree->left, tree->right);
    EXPECT_EQ(tree->right->name, "leaf");
    EXPECT_FALSE(CloneUtils::DeepByXml(std::shared_ptr<Node>()));
}

} // namespace
} // namespace Orvane::Tests
