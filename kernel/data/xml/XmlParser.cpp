#include "kernel/data/xml/XmlParser.h"

#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/data/xml/XmlValues.h"

namespace Orvane
{

using namespace Engine;

namespace
{

std::string ReadText(std::string_view filename, bool mainThread)
{
    return XmlDocument(mainThread || SystemSwitch::ReleaseMode() ? FileUtils::LoadModeBytes(filename)
                                                                 : FileUtils::LoadBytes(filename));
}

std::optional<XmlElement> Load(std::string_view filename, bool mainThread)
{
    const std::string text = ReadText(filename, mainThread);
    return text.empty() ? std::nullopt : XmlParser::LoadXmlBySecurity(text);
}

template <class Map>
std::optional<Map> LoadTable(std::string_view filename, bool mainThread, std::string_view kind,
                             Map (*read)(const XmlElement&, std::string_view))
{
    try
    {
        if (const auto xml = Load(filename, mainThread))
            return read(*xml, filename);
        LogManager::FormatError("File not exist: {0}", filename);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error, "Load {0} Map File( {1} ) Exception!", kind, filename);
    }
    return std::nullopt;
}

std::optional<std::string> ReadTextKey(const XmlElement& element)
{
    const std::string key = element.RequiredText();
    return key.empty() || key == "0" ? std::nullopt : std::optional(key);
}

void SetField(TypedPointer record, const Member& field, const std::string& text, std::string_view filename)
{
    try
    {
        field.Set(record, XmlValues::Read(text, field.type()));
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("XmlParser load file( {0} ) set field exception: {1} {2}", filename, text,
                                field.type().name);
        LogManager::Except(error);
    }
}

void FillRecord(TypedPointer record, const std::string& key, const XmlColumns& columns,
                std::string_view filename)
{
    for (const Member& field : record.type->members)
    {
        const std::string* text = field.name == "key" ? &key : columns.TryGet(field.name);
        if (text && !field.IsProperty())
            SetField(record, field, *text, filename);
    }
}

BehaviorTagType KindOf(const XmlElement& element)
{
    const BehaviorTagType kind =
        ParseEnum<BehaviorTagType>(element.tag, LetterCase::Ignore).value_or(BehaviorTagType::Root);
    if (kind == BehaviorTagType::Root)
        LogManager::FormatWarning("The Unknown Node <{0}>", element.tag);
    return kind;
}

bool TakesActionText(BehaviorTagType kind)
{
    return kind == BehaviorTagType::Action || kind == BehaviorTagType::StateAction ||
           kind == BehaviorTagType::Wait || kind == BehaviorTagType::DebugAction;
}

BehaviorParseNode ReadNode(const XmlElement& element)
{
    BehaviorParseNode node{.Tag = KindOf(element)};
    for (const auto& [name, value] : element.attributes)
        node.Parameters[Trim(name)] = Trim(value);
    if (TakesActionText(node.Tag))
        node.ActionData = element.RequiredText();
    for (const XmlElement& child : element.children)
        node.Children.push_back(ReadNode(child));
    return node;
}

void AddTree(XmlParser::BehaviorMap& trees, int id, const XmlElement& tree, std::string_view src)
{
    if (trees.contains(id))
        LogManager::FormatWarning("Behavior Key {0} already exist, in {1}.", id, src);
    else if (tree.tag != "tree" || tree.children.empty())
        LogManager::FormatWarning("Behavior Key {0} Tag {1} is not tree, in {2}.", id, tree.tag, src);
    else
        trees[id].Children.push_back(ReadNode(tree.children.front()));
}

} // namespace

std::optional<XmlElement> XmlParser::LoadXmlBySecurity(std::string_view xml)
{
    try
    {
        return XmlElement::Parse(xml);
    }
    catch (const XmlError& error)
    {
        LogManager::Except(error);
        return std::nullopt;
    }
}

std::string XmlParser::LoadText(std::string_view filename, bool mainThread)
{
    try
    {
        return ReadText(filename, mainThread);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
        return {};
    }
}

XmlRows<std::string> XmlParser::LoadStringMap(const XmlElement& xml)
{
    XmlRows<std::string> rows;
    XmlRowReader{.table = xml, .refusesEmptyRows = true}.Read(rows, ReadTextKey);
    return rows;
}

XmlRows<std::string> XmlParser::LoadStringMap(std::string_view filename, std::string& key, bool mainThread)
{
    key = FileUtils::GetFilenameWithoutExtension(filename);
    if (const auto xml = Load(filename, mainThread))
        return LoadStringMap(*xml);
    throw XmlError(fmt::format("There is no table {}.", filename));
}

std::optional<XmlRows<std::string>> XmlParser::LoadStringMap(std::string_view filename, bool mainThread)
{
    try
    {
        std::string key;
        return LoadStringMap(filename, key, mainThread);
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
        return std::nullopt;
    }
}

XmlRows<int> XmlParser::LoadIntMap(const XmlElement& xml, std::string_view src)
{
    XmlRows<int> rows;
    XmlRowReader{.table = xml, .source = std::string(src), .dropsTypeSuffixes = true}.Read(
        rows, XmlRowReader::ReadIntegerKey);
    return rows;
}

std::optional<XmlRows<int>> XmlParser::LoadIntMap(std::string_view filename, bool mainThread)
{
    return LoadTable<XmlRows<int>>(filename, mainThread, "Int", LoadIntMap);
}

XmlParser::BehaviorMap XmlParser::LoadBehaviorMap(const XmlElement& xml, std::string_view src)
{
    BehaviorMap trees;
    int number = 0;
    for (const XmlElement& row : xml.children)
    {
        ++number;
        if (row.children.empty())
            LogManager::FormatWarning("Behavior empty row in row NO.{0} of {1}", number, src);
        else if (row.children.size() != 2)
            LogManager::FormatWarning("Behavior row is not equal 2 in row NO.{0} of {1}", number, src);
        else
            AddTree(trees, XmlRowReader::ReadIntegerKey(row.children[0]), row.children[1], src);
    }
    return trees;
}

std::optional<XmlParser::BehaviorMap> XmlParser::LoadBehaviorMap(std::string_view filename, bool mainThread)
{
    return LoadTable<BehaviorMap>(filename, mainThread, "Behavior", LoadBehaviorMap);
}

bool XmlParser::LoadRecords(std::string_view filename,
                            const std::function<TypedPointer(const std::string&)>& add)
{
    if (filename.empty())
    {
        LogManager::Error("XmlParser load data map failure, filename is null!");
        return false;
    }
    try
    {
        const std::string text = XmlDocument(FileUtils::LoadFileBytes(filename));
        if (text.empty())
        {
            LogManager::FormatError("XmlParser load data map failure, file( {0} ) content is null!",
                                    filename);
            return false;
        }
        for (const auto& [key, columns] : LoadStringMap(XmlElement::Parse(text)))
        {
            if (const TypedPointer record = add(key))
                FillRecord(record, key, columns, filename);
            else
                LogManager::FormatWarning("XmlParser load file( {0} ) repeat to add map data: {1}", filename,
                                          key);
        }
        return true;
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error, "XmlParser load file( {0} ) exception!", filename);
        return false;
    }
}

} // namespace Orvane
