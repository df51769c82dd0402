#include "engine/base/DateTime.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/data/xml/XmlAddressParser.h"
#include "kernel/data/xml/XmlParser.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::Pair;
using testing::StartsWith;

struct Options
{
    int Rate = 0;
    bool On = false;
    std::string Name;

    ORVANE_TYPE(Options, void, Rate, On, Name)
};

struct Loot
{
    int ID = 0;
    UpgradeMode mode = UpgradeMode::Program;
    std::vector<int> counts;
    OrderedMap<int, float> chances;
    std::vector<Vector2> spots;
    DateTime since;

    bool operator==(const Loot&) const = default;

    ORVANE_TYPE(Loot, void, ID, mode, counts, chances, spots, since)
};

struct Monster
{
    std::string key;
    int health = -1;
    float speed = 0.0f;

    ORVANE_TYPE(Monster, void, key, health, speed)
};

class XmlTest : public KernelTest
{
protected:
    XmlTest()
    {
        SystemSwitch::ReleaseOff();
        m_Console.Clear();
    }

    void WriteTable(const std::string& name, std::string_view xml)
    {
        m_Home.Write("Data/Bundle/Resources/" + name, xml);
    }
};

TEST_F(XmlTest, ReaderDecodesTextAndSkipsLayout)
{
    const XmlElement root = XmlElement::Parse("<?xml version='1.0'?>\n<!-- c --><r a='&lt;1'>\n <t> "
                                              "x&amp;&#x4E2D;&#65;<![CDATA[&<]]></t>\n <e/><b> </b></r>\n");
    EXPECT_EQ(root.text, std::nullopt);
    EXPECT_EQ(root.ToString(), "<r a=\"&lt;1\">\n<t> x&amp;中A&amp;&lt;</t>\n<e/>\n<b> </b>\n</r>\n");
}

TEST_F(XmlTest, ReaderRefusesWhatIsNoPlainDocument)
{
    const std::string deep = Join(std::vector<std::string>(100000, "<a>"), "") +
                             Join(std::vector<std::string>(100000, "</a>"), "");
    for (const char* xml : {"", "text", "<a>", "<a></b>", "<a/><b/>", "<a/>x", "<!DOCTYPE a><a/>",
                            "<a>&nbsp;</a>", "<a b='&c;'/>", "<a>&amp</a>", "<a>&#;</a>", "<a>&#x110000;</a>",
                            "<a>&#99999999999;</a>", deep.c_str()})
        EXPECT_THROW(XmlElement::Parse(xml), XmlError) << std::string_view(xml).substr(0, 30);
}

TEST_F(XmlTest, ARefusalQuotesOnlyAShortPlainPartOfTheDocument)
{
    const std::string name = "\x1B[2J" + std::string(100000, 'x');
    for (const std::string& xml : {"<a>&" + name + ";</a>", "<a>&#" + name + ";</a>",
                                   "<?xml version='1.0' encoding='" + name + "'?><a>\xE9</a>"})
    {
        try
        {
            XmlElement::Parse(xml);
            ADD_FAILURE() << "took " << xml.substr(0, 40);
        }
        catch (const XmlError& error)
        {
            const std::string_view message = error.what();
            EXPECT_LT(message.size(), 100u) << message.substr(0, 100);
            EXPECT_TRUE(std::ranges::none_of(message, [](char c) { return c >= 0 && c < ' '; })) << message;
            EXPECT_THAT(message, HasSubstr("\uFFFD[2Jxxx"));
        }
    }
}

TEST_F(XmlTest, IntegerTableKeepsTheFirstOfEachKeyAndColumn)
{
    WriteTable("t.xml", "<t><r><k> 3 </k><speed_f> 2 "
                        "</speed_f><speed>9</speed><_i/></r><r/><r><k>1</k></r><r><k>3</k><x>1</x></r></t>");
    const auto rows = XmlParser::LoadIntMap("t.xml", false).value();
    EXPECT_THAT(rows, ElementsAre(Pair(3, ElementsAre(Pair("speed", "2"), Pair("_i", ""))), Key(1)));
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("Key speed already exist, index 2 of <speed>9</speed>\n.",
                            "Empty row in row NO.2 of t.xml", "Key 3 already exist, in t.xml."));

    WriteTable("text.xml", "no xml");
    WriteTable("key.xml", "<t><r><k>x</k></r></t>");
    EXPECT_FALSE(XmlParser::LoadIntMap("text.xml", false) || XmlParser::LoadIntMap("key.xml", false));
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(HasSubstr("XmlError"), "File not exist: text.xml", HasSubstr("no integer")));
}

TEST_F(XmlTest, TextTableSkipsBlankKeysAndFailsWithoutOne)
{
    m_Content.Write("resources/Data/Words.xml",
                    "<t><r><k> 0 </k></r><r><k> </k></r><r><k> 7 </k><a_f>1</a_f></r></t>");
    std::string key;
    EXPECT_THAT(XmlParser::LoadStringMap("Data/Words.xml", key, true),
                ElementsAre(Pair("7", ElementsAre(Pair("a_f", "1")))));
    EXPECT_EQ(key, "Words");

    for (const char* xml : {"<t><r/></t>", "<t><r><k/></r></t>"})
        EXPECT_THROW(XmlParser::LoadStringMap(XmlElement::Parse(xml)), XmlError) << xml;
    EXPECT_THROW(XmlParser::LoadStringMap("none.xml", key, true), XmlError);
    EXPECT_FALSE(XmlParser::LoadStringMap("none.xml", true));
}

TEST_F(XmlTest, MapIsRefilledOnlyFromATableThatParses)
{
    m_Content.Write("resources/t.xml", "<t><r><k>5</k></r><r><k>5</k></r><r><k>x</k></r></t>");
    XmlRows<int> rows;
    rows[1];
    EXPECT_FALSE(XmlAddressParser::FillModeMap("none.xml", rows));
    EXPECT_THAT(rows, ElementsAre(Key(1)));
    EXPECT_FALSE(XmlAddressParser::FillModeMap("t.xml", rows));
    EXPECT_THAT(rows, ElementsAre(Key(5)));
    EXPECT_THAT(m_Console.Errors(), ElementsAre("File asset not exist: none.xml",
                                                StartsWith("Key 5 already exist, in <t>"), testing::_));

    XmlRows<std::string> byText;
    EXPECT_TRUE(XmlAddressParser::FillModeMap("t.xml", byText));
    EXPECT_FALSE(XmlAddressParser::FillAddressMap("none", byText));
    EXPECT_THAT(byText, ElementsAre(Key("5"), Key("x")));
}

TEST_F(XmlTest, RecordsSurviveABadField)
{
    const std::string file = m_Home.Write(
        "m.xml",
        "<t><r><k>bat</k><health>x</health><speed>2.5</speed></r><r><k>rat</k><health>3</health></r></t>");
    OrderedMap<std::string, Monster> monsters;
    monsters["rat"].health = 9;
    EXPECT_TRUE(XmlParser::LoadFileMap(file, monsters));
    EXPECT_THAT(monsters["bat"], testing::FieldsAre("bat", -1, 2.5f));
    EXPECT_EQ(monsters["rat"].health, 9);
    EXPECT_EQ(m_Console.Count(" ) set field exception: x "), 1);
    EXPECT_EQ(m_Console.Count(" ) repeat to add map data: rat"), 1);
    EXPECT_FALSE(XmlParser::LoadFileMap(m_Home.Path("none"), monsters));
}

TEST_F(XmlTest, ObjectIsWrittenOneMemberALineAndReadsBack)
{
    const std::string file = m_Home.Path("o.xml");
    EXPECT_TRUE(XmlAddressParser::SaveXml(file, Options{60, true, "a&b"}, "root"));
    EXPECT_THROW(XmlAddressParser::SaveXml(file, Options{.Name = "<"}, "root"), XmlError);
    EXPECT_THROW(XmlAddressParser::SaveXml(file, Options(), "two words"), XmlError);
    EXPECT_EQ(m_Home.Read("o.xml"),
              "<root>\n<Rate>60</Rate>\n<On>True</On>\n<Name>a&amp;b</Name>\n</root>\n");
    EXPECT_THAT(XmlAddressParser::LoadFileXml<Options>(file).value(), testing::FieldsAre(60, true, "a&b"));

    EXPECT_FALSE(XmlAddressParser::LoadFileXml<Options>(m_Home.Path("none")));
    EXPECT_TRUE(XmlAddressParser::LoadFileXml<Options>(m_Home.Write("bad", "no xml")));
}

TEST_F(XmlTest, ListsMapsAndEnumerationsReadBack)
{
    std::vector<Loot> saved = {
        {7, UpgradeMode::Online, {1, 2}, {}, {{1.5f, 2.0f}, {3.0f, 4.0f}}, DateTime(2025, 3, 4, 5, 6, 7)},
        {2}};
    saved[0].chances[1] = 0.5f;
    saved[0].chances[2] = 0.25f;
    XmlAddressParser::SaveXmlList(m_Home.Path("l.xml"), saved, "all", "loot");
    EXPECT_THAT(
        m_Home.Read("l.xml"),
        HasSubstr(
            "<loot>\n<ID>7</ID>\n<mode>15</mode>\n<counts>1;2</counts>\n<chances>1:0.5;2:0.25</chances>\n"));
    EXPECT_EQ(XmlAddressParser::LoadFileXmlList<Loot>(m_Home.Path("l.xml")), saved);
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

TEST_F(XmlTest, BehaviourTableGivesTreesAndSkipsBadRows)
{
    WriteTable("b.xml", "<t><r><id>1</id><tree><SEQUENCE loop=' 2 '>x<wait> 0.5 </wait><Odd "
                        "a='b'><failer/></Odd></SEQUENCE><selector/></tree></r>"
                        "<r/><r><id>2</id></r><r><id>1</id><tree><failer/></tree></r><r><id>3</"
                        "id><Tree><failer/></Tree></r></t>");
    const auto trees = XmlParser::LoadBehaviorMap("b.xml", false).value();
    ASSERT_THAT(trees, ElementsAre(Key(1)));
    ASSERT_EQ(trees.at(1).Children.size(), 1u);
    const BehaviorParseNode& top = trees.at(1).Children[0];
    EXPECT_THAT(top, testing::FieldsAre(BehaviorTagType::Sequence, std::nullopt,
                                        ElementsAre(Pair("loop", "2")), testing::SizeIs(2)));
    EXPECT_EQ(top.Children[0].ActionData, "0.5");
    EXPECT_THAT(top.Children[1], testing::FieldsAre(BehaviorTagType::Root, std::nullopt, testing::SizeIs(1),
                                                    testing::SizeIs(1)));
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("The Unknown Node <Odd>", "Behavior empty row in row NO.2 of b.xml",
                            "Behavior row is not equal 2 in row NO.3 of b.xml",
                            "Behavior Key 1 already exist, in b.xml.",
                            "Behavior Key 3 Tag Tree is not tree, in b.xml."));

    WriteTable("mute.xml", "<t><r><id>1</id><tree><action/></tree></r></t>");
    EXPECT_FALSE(XmlParser::LoadBehaviorMap("mute.xml", false));
}

} // namespace Orvane::Tests
