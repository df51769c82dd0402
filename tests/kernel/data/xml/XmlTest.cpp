/*
 * Checks the XML reader and writer, and the table, record, settings and manifest loaders, against
 * small documents held in the code. A test passes a document in memory, or writes it to the home
 * folder or among the built-in resources, runs it through a loader, and compares the rows or
 * objects that come out. Much of the error handling shows only in the log, so the console is part
 * of the result and its lines are often compared in full and in order. Options, Loot and Monster
 * are the objects that loaders fill member by member.
 */
#include "engine/base/DateTime.h"
#include "kernel/boot/upgrade/ManifestUtils.h"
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

// The member list in ORVANE_TYPE gives the element names and their order in the written file, so a
// rename or a new order changes the text that the round trip expects.
struct Options
{
    int Rate = 0;
    bool On = false;
    std::string Name;

    ORVANE_TYPE(Options, void, Rate, On, Name)
};

// Covers the harder kinds of member: enumeration, list, map, list of structures and date. The
// defaulted comparison takes in all the members, so a saved list and its copy can be compared as a
// whole.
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
    // Starts at -1, a value no document here contains, so a field that could not be set can be
    // told from one that was read.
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
        // Comes last so that whatever was logged before the test body is gone, since several tests
        // compare the complete list of lines.
        m_Console.Clear();
    }

    // Puts a table where the loaders of XmlParser look when their last argument is false. With
    // true they read the built-in resources, which the tests fill through m_Content under
    // resources/.
    void WriteTable(const std::string& name, std::string_view xml)
    {
        m_Home.Write("Data/Bundle/Resources/" + name, xml);
    }
};

TEST_F(XmlTest, ReaderDecodesTextAndSkipsLayout)
{
    // The text of t is joined from five pieces: a space with x, a named entity, the hexadecimal
    // 4E2D, the decimal 65, which is A, and a CDATA section whose & and < are escaped once they
    // are written.
    const XmlElement root = XmlElement::Parse("<?xml version='1.0'?>\n<!-- c --><r a='&lt;1'>\n <t> "
                                              "x&amp;&#x4E2D;&#65;<![CDATA[&<]]></t>\n <e/><b> </b></r>\n");
    // Only spaces and line breaks lie between the children of r. They count as layout, so there is
    // no text at all rather than a blank one, while the single space in the childless b is kept.
    EXPECT_EQ(root.text, std::nullopt);
    EXPECT_EQ(root.ToString(), "<r a=\"&lt;1\">\n<t> x&amp;中A&amp;&lt;</t>\n<e/>\n<b> </b>\n</r>\n");
}

// In the second case the pieces 1 to 6 lie at three depths and must come out as 123456, which
// fails if a parent's text is gathered before that of its children.
TEST_F(XmlTest, InnerTextKeepsTextAndChildrenInDocumentOrder)
{
    const struct
    {
        const char* xml;
        const char* inner;
        const char* written;
    } cases[] = {
        {"<a>Assets/<b>x</b>.prefab</a>", "Assets/x.prefab", "<a>Assets/<b>x</b>.prefab</a>\n"},
        {"<a>1<b>2<c>3</c>4</b>5<d/>6</a>", "123456", "<a>1<b>2<c>3</c>4</b>5<d/>6</a>\n"},
        {"<a>x<!-- y -->z<b/></a>", "xz", "<a>xz<b/>\n</a>\n"},
        {"<a><![CDATA[<]]><b>&amp;</b>&gt;</a>", "<&>", "<a>&lt;<b>&amp;</b>&gt;</a>\n"},
        {"<a>\n <b>x</b>\n <c>y</c>\n</a>", "xy", "<a>\n<b>x</b>\n<c>y</c>\n</a>\n"},
        {"<a> x </a>", " x ", "<a> x </a>\n"},
    };
    for (const auto& [xml, inner, written] : cases)
    {
        const XmlElement element = XmlElement::Parse(xml);
        EXPECT_EQ(element.InnerText(), inner) << xml;
        EXPECT_EQ(element.ToString(), written) << xml;
        // The writer adds a line break after some child elements, as after the b of the third
        // case. Reading the output back shows that such a break counts as layout and does not end
        // up in the inner text.
        EXPECT_EQ(XmlElement::Parse(element.ToString()).InnerText(), inner) << xml;
    }

    // The manifest takes a resource's and a dependency's name as the inner text.
    const auto manifest = ManifestUtils::LoadManifestByMemory(
        "<AssetBundles><AssetBundle name='ui' hash='h'><deps><dep>co<i>mm</i>on</dep></deps><assets>"
        "<asset key='x.prefab'>Assets/<b>x</b>.prefab</asset></assets></AssetBundle></AssetBundles>");
    ASSERT_TRUE(manifest);
    const BundleInfo& bundle = manifest->GetBundles().begin()->second;
    EXPECT_THAT(bundle.GetAssets(), ElementsAre("Assets/x.prefab"));
    EXPECT_THAT(bundle.GetDependencies().GetDependencies(), ElementsAre(Key("common")));
}

// Runs eight readers over eleven documents. Each reader is wrapped to give the one text that was
// placed in its document, or nothing if it refused, so the expected result depends on the document
// alone.
TEST_F(XmlTest, EveryReaderReadsADocumentInTheEncodingItDeclares)
{
    using Read = std::function<std::optional<std::string>(const std::string&)>;
    // Takes the second cell of the first row. If either is not there, at throws, which the loop
    // below counts as a refusal.
    const auto text = [](std::optional<XmlElement> root) -> std::optional<std::string> {
        if (!root)
            return std::nullopt;
        return root->children.at(0).children.at(1).text;
    };
    const auto table = "<t><r><id>1</id><Name>{}</Name></r></t>";
    const auto manifest = "<AssetBundles><AssetBundle name='ui' hash='h'><assets><asset key='a'>{}</asset>"
                          "</assets></AssetBundle></AssetBundles>";
    const auto firstAsset = [](const std::optional<BundleManifest>& read) -> std::optional<std::string> {
        if (!read || read->GetBundles().size() != 1)
            return std::nullopt;
        return read->GetBundles().begin()->second.GetAssets().at(0);
    };
    const struct
    {
        const char* reader;
        const char* shape;
        Read read;
    } readers[] = {
        {"document", table, [&](const std::string& xml) { return text(XmlElement::Parse(xml)); }},
        {"text", table, [&](const std::string& xml) { return text(XmlParser::LoadXmlBySecurity(xml)); }},
        {"table file", table,
         [&](const std::string& xml) -> std::optional<std::string> {
             WriteTable("Encoded.xml", xml);
             const auto rows = XmlParser::LoadIntMap("Encoded.xml", false);
             return rows ? std::optional(rows->at(1).at("Name")) : std::nullopt;
         }},
        {"built-in table", table,
         [&](const std::string& xml) -> std::optional<std::string> {
             m_Content.Write("resources/Data/Encoded.xml", xml);
             // Starts empty for each document, because a failed fill can leave earlier rows in the
             // map.
             XmlRows<int> rows;
             if (!XmlAddressParser::FillModeMap("Data/Encoded.xml", rows))
                 return std::nullopt;
             return rows.at(1).at("Name");
         }},
        {"records file", "<t><r><k>{}</k></r></t>",
         [&](const std::string& xml) -> std::optional<std::string> {
             OrderedMap<std::string, Monster> records;
             if (!XmlParser::LoadFileMap(m_Home.Write("records.xml", xml), records) || records.size() != 1)
                 return std::nullopt;
             return records.begin()->first;
         }},
        {"settings file", "<root><Rate>2</Rate><Name>{}</Name></root>",
         [&](const std::string& xml) -> std::optional<std::string> {
             // A settings file that cannot be parsed still gives an object, so its refusal shows
             // only as an error in the log. Without emptying the log first, the error of an
             // earlier document would count against this one.
             m_Console.Clear();
             const auto options = XmlAddressParser::LoadFileXml<Options>(m_Home.Write("Config.xml", xml));
             if (!options || !m_Console.Errors().empty())
                 return std::nullopt;
             return options->Name;
         }},
        {"manifest", manifest,
         [&](const std::string& xml) { return firstAsset(ManifestUtils::LoadManifestByMemory(xml)); }},
        {"manifest file", manifest,
         [&](const std::string& xml) {
             return firstAsset(ManifestUtils::LoadManifest(m_Home.Write("manifest.xml", xml)));
         }},
    };
    const auto declaring = [](const char* encoding) {
        return fmt::format("<?xml version=\"1.0\" encoding=\"{}\"?>\n", encoding);
    };
    // The bytes C3 A9 are é in UTF-8 but two characters, Ã and ©, in ISO-8859-1, so the first row
    // fails if the declaration is ignored. A lone E9 is é in ISO-8859-1 and no valid UTF-8, which
    // is why the third row reads it and the rows with UTF-8 declared or assumed refuse it.
    const struct
    {
        std::string start;
        std::string value;
        std::optional<std::string> read;
    } documents[] = {
        {declaring("ISO-8859-1"), "caf\xC3\xA9", "caf\u00C3\u00A9"},
        {declaring("windows-1252"), "\xC3\xA9t\xC3\xA9", "\u00C3\u00A9t\u00C3\u00A9"},
        {declaring("iso-8859-1"), "caf\xE9", "caf\u00E9"},
        {declaring("GB18030"), "\xD6\xD0", "\u4E2D"},
        {declaring("UTF-8"), "caf\xC3\xA9", "caf\u00E9"},
        {"", "caf\xC3\xA9", "caf\u00E9"},
        // A byte-order mark decides over the declaration.
        {"\xEF\xBB\xBF" + declaring("ISO-8859-1"), "caf\xC3\xA9", "caf\u00E9"},
        // Text turned into UTF-8 before it came here keeps a declaration of another Unicode form.
        {declaring("UTF-16"), "caf\xC3\xA9", "caf\u00E9"},
        {declaring("UTF-8"), "caf\xE9", std::nullopt},
        {"", "caf\xE9", std::nullopt},
        {declaring("no-such-encoding"), "cafe", std::nullopt},
    };
    for (const auto& [reader, shape, read] : readers)
        for (const auto& [start, value, expected] : documents)
        {
            // Stays empty when the reader throws, so an exception and an empty result count as the
            // same refusal.
            std::optional<std::string> got;
            try
            {
                got = read(start + fmt::format(fmt::runtime(shape), value));
            }
            catch (const std::exception&)
            {
            }
            EXPECT_EQ(got, expected) << reader << " of " << start << value;
        }
}

TEST_F(XmlTest, ReaderRefusesWhatIsNoPlainDocument)
{
    // The tags are all closed in order, so the depth of 100000 is the only ground for refusal. A
    // reader that made one nested call per level without a limit could run out of stack instead of
    // throwing.
    const std::string deep = Join(std::vector<std::string>(100000, "<a>"), "") +
                             Join(std::vector<std::string>(100000, "</a>"), "");
    // The short entries cover a missing, unclosed or second root, a wrong end tag, text beside the
    // root, a document type, entities that are not predefined or lack their semicolon, and
    // character numbers that are missing, above 10FFFF or too large for 32 bits.
    for (const char* xml : {"", "text", "<a>", "<a></b>", "<a/><b/>", "<a/>x", "<!DOCTYPE a><a/>",
                            "<a>&nbsp;</a>", "<a b='&c;'/>", "<a>&amp</a>", "<a>&#;</a>", "<a>&#x110000;</a>",
                            "<a>&#99999999999;</a>", deep.c_str()})
        EXPECT_THROW(XmlElement::Parse(xml), XmlError) << std::string_view(xml).substr(0, 30);
}

TEST_F(XmlTest, ARefusalQuotesOnlyAShortPlainPartOfTheDocument)
{
    // Begins with the escape character, which a terminal acts on, and is far longer than the limit
    // below, so a message that copied it whole would fail on both counts.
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
            // Where char is signed, the bytes of U+FFFD are negative and would pass for smaller
            // than a space, so the first half of the condition leaves them out.
            EXPECT_TRUE(std::ranges::none_of(message, [](char c) { return c >= 0 && c < ' '; })) << message;
            EXPECT_THAT(message, HasSubstr("\uFFFD[2Jxxx"));
        }
    }
}

TEST_F(XmlTest, IntegerTableKeepsTheFirstOfEachKeyAndColumn)
{
    // The suffix of speed_f is dropped, which makes it clash with speed, and the first one wins
    // with 2. A name that is nothing but a suffix, _i, stays whole. The fourth row repeats key 3
    // and its cell x is lost with it.
    WriteTable("t.xml", "<t><r><k> 3 </k><speed_f> 2 "
                        "</speed_f><speed>9</speed><_i/></r><r/><r><k>1</k></r><r><k>3</k><x>1</x></r></t>");
    const auto rows = XmlParser::LoadIntMap("t.xml", false).value();
    // Key 3 stands before 1 because rows stay in document order and are not sorted.
    EXPECT_THAT(rows, ElementsAre(Pair(3, ElementsAre(Pair("speed", "2"), Pair("_i", ""))), Key(1)));
    // The column index counts from 0 and includes the key cell (k is 0, speed_f 1, speed 2), while
    // the row number counts from 1.
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("Key speed already exist, index 2 of <speed>9</speed>\n.",
                            "Empty row in row NO.2 of t.xml", "Key 3 already exist, in t.xml."));

    WriteTable("text.xml", "no xml");
    WriteTable("key.xml", "<t><r><k>x</k></r></t>");
    EXPECT_FALSE(XmlParser::LoadIntMap("text.xml", false) || XmlParser::LoadIntMap("key.xml", false));
    // The unreadable text accounts for the first two errors, the key x for the third.
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(HasSubstr("XmlError"), "File not exist: text.xml", HasSubstr("no integer")));
}

TEST_F(XmlTest, TextTableSkipsBlankKeysAndFailsWithoutOne)
{
    // One row of three is left: the key 0 is skipped like the blank one, and 7 is trimmed. The
    // column a_f keeps its suffix here, unlike in an integer table.
    m_Content.Write("resources/Data/Words.xml",
                    "<t><r><k> 0 </k></r><r><k> </k></r><r><k> 7 </k><a_f>1</a_f></r></t>");
    std::string key;
    EXPECT_THAT(XmlParser::LoadStringMap("Data/Words.xml", key, true),
                ElementsAre(Pair("7", ElementsAre(Pair("a_f", "1")))));
    EXPECT_EQ(key, "Words");

    // A table whose row has no key cell, or a key cell without any text, is refused, while the key
    // made of one space above was skipped.
    for (const char* xml : {"<t><r/></t>", "<t><r><k/></r></t>"})
        EXPECT_THROW(XmlParser::LoadStringMap(XmlElement::Parse(xml)), XmlError) << xml;
    // For a missing file the form that reports the key throws, and the one without it gives an
    // empty result.
    EXPECT_THROW(XmlParser::LoadStringMap("none.xml", key, true), XmlError);
    EXPECT_FALSE(XmlParser::LoadStringMap("none.xml", true));
}

TEST_F(XmlTest, MapIsRefilledOnlyFromATableThatParses)
{
    m_Content.Write("resources/t.xml", "<t><r><k>5</k></r><r><k>5</k></r><r><k>x</k></r></t>");
    XmlRows<int> rows;
    // An earlier row, to tell a map that was left alone from one that was emptied.
    rows[1];
    EXPECT_FALSE(XmlAddressParser::FillModeMap("none.xml", rows));
    EXPECT_THAT(rows, ElementsAre(Key(1)));
    // The table parses, so the old row is gone although the call fails. The first 5 goes in, the
    // second is logged and skipped, and x, which is no integer, makes the fill fail with 5 left in
    // the map.
    EXPECT_FALSE(XmlAddressParser::FillModeMap("t.xml", rows));
    EXPECT_THAT(rows, ElementsAre(Key(5)));
    EXPECT_THAT(m_Console.Errors(), ElementsAre("File asset not exist: none.xml",
                                                StartsWith("Key 5 already exist, in <t>"), testing::_));

    XmlRows<std::string> byText;
    // With text keys the same file succeeds: x is a key like any other, and the repeated 5 is no
    // failure.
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
    // Already in the map before loading, so the rat of the file is a repeat and its health of 3
    // must not replace the 9.
    monsters["rat"].health = 9;
    EXPECT_TRUE(XmlParser::LoadFileMap(file, monsters));
    // The bad health leaves its member at -1 and the speed after it is still read. The key comes
    // from the cell k, although the member has another name.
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
    // An ampersand is escaped, but a text with < is refused, as is an element name with a space.
    // Both refusals leave the file alone, since the text read below is still that of the first
    // save.
    EXPECT_THROW(XmlAddressParser::SaveXml(file, Options{.Name = "<"}, "root"), XmlError);
    EXPECT_THROW(XmlAddressParser::SaveXml(file, Options(), "two words"), XmlError);
    EXPECT_EQ(m_Home.Read("o.xml"),
              "<root>\n<Rate>60</Rate>\n<On>True</On>\n<Name>a&amp;b</Name>\n</root>\n");
    EXPECT_THAT(XmlAddressParser::LoadFileXml<Options>(file).value(), testing::FieldsAre(60, true, "a&b"));

    // A missing file gives nothing, so a caller can tell it from an unreadable one, which still
    // gives an object.
    EXPECT_FALSE(XmlAddressParser::LoadFileXml<Options>(m_Home.Path("none")));
    EXPECT_TRUE(XmlAddressParser::LoadFileXml<Options>(m_Home.Write("bad", "no xml")));
}

TEST_F(XmlTest, ListsMapsAndEnumerationsReadBack)
{
    // The second element sets only its ID, so empty lists, an empty map and a default date have to
    // survive the trip too. The fractions have exact binary forms, so they can be compared for
    // equality.
    std::vector<Loot> saved = {
        {7, UpgradeMode::Online, {1, 2}, {}, {{1.5f, 2.0f}, {3.0f, 4.0f}}, DateTime(2025, 3, 4, 5, 6, 7)},
        {2}};
    saved[0].chances[1] = 0.5f;
    saved[0].chances[2] = 0.25f;
    XmlAddressParser::SaveXmlList(m_Home.Path("l.xml"), saved, "all", "loot");
    // List items are joined by semicolons, a key and its value by a colon, and the enumeration is
    // written as its number.
    EXPECT_THAT(
        m_Home.Read("l.xml"),
        HasSubstr(
            "<loot>\n<ID>7</ID>\n<mode>15</mode>\n<counts>1;2</counts>\n<chances>1:0.5;2:0.25</chances>\n"));
    EXPECT_EQ(XmlAddressParser::LoadFileXmlList<Loot>(m_Home.Path("l.xml")), saved);
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

TEST_F(XmlTest, BehaviourTableGivesTreesAndSkipsBadRows)
{
    // Row 1 is read although SEQUENCE is in capitals; its attribute and the text of wait are
    // trimmed and the stray x is dropped. Rows 2 to 5 each fail in their own way: no cells, one
    // cell, a repeated id, and a cell named Tree, where case does count.
    WriteTable("b.xml", "<t><r><id>1</id><tree><SEQUENCE loop=' 2 '>x<wait> 0.5 </wait><Odd "
                        "a='b'><failer/></Odd></SEQUENCE><selector/></tree></r>"
                        "<r/><r><id>2</id></r><r><id>1</id><tree><failer/></tree></r><r><id>3</"
                        "id><Tree><failer/></Tree></r></t>");
    const auto trees = XmlParser::LoadBehaviorMap("b.xml", false).value();
    ASSERT_THAT(trees, ElementsAre(Key(1)));
    // The childless selector beside the sequence is not kept.
    ASSERT_EQ(trees.at(1).Children.size(), 1u);
    const BehaviorParseNode& top = trees.at(1).Children[0];
    EXPECT_THAT(top, testing::FieldsAre(BehaviorTagType::Sequence, std::nullopt,
                                        ElementsAre(Pair("loop", "2")), testing::SizeIs(2)));
    EXPECT_EQ(top.Children[0].ActionData, "0.5");
    // An unknown tag is logged but stays in the tree as a node of type Root, with its attribute
    // and its child.
    EXPECT_THAT(top.Children[1], testing::FieldsAre(BehaviorTagType::Root, std::nullopt, testing::SizeIs(1),
                                                    testing::SizeIs(1)));
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("The Unknown Node <Odd>", "Behavior empty row in row NO.2 of b.xml",
                            "Behavior row is not equal 2 in row NO.3 of b.xml",
                            "Behavior Key 1 already exist, in b.xml.",
                            "Behavior Key 3 Tag Tree is not tree, in b.xml."));

    // An action without text fails the whole table, where the bad rows above were only skipped.
    WriteTable("mute.xml", "<t><r><id>1</id><tree><action/></tree></r></t>");
    EXPECT_FALSE(XmlParser::LoadBehaviorMap("mute.xml", false));
}

} // namespace Orvane::Tests
