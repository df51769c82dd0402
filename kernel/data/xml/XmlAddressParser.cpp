/*
 * Moves data between XML and objects that are described at run time by their type's members, so
 * the header's templates can share one compiled body. Reading parses the text, matches tags or
 * columns to members by name and converts each value with XmlValues; writing walks the members the
 * other way. Faults in the text are logged here and do not reach the caller.
 */
#include "kernel/data/xml/XmlAddressParser.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/data/xml/XmlParser.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void FillMember(TypedPointer item, const Member& member, int key, const XmlColumns& columns)
{
    // The row's key wins here, so a column that is itself called "id" is not looked up.
    if (EqualsIgnoreCase(member.name, "id"))
        member.Set(item, key);
    else if (const std::string* text = columns.TryGet(member.name))
        member.Set(item, XmlValues::Read(*text, member.type()));
}

void FillItem(TypedPointer item, int key, const XmlColumns& columns)
{
    for (const Member& member : item.type->members)
    {
        // The guard stands around one member, so a value that cannot be read costs that member and
        // not the rest of the row.
        if (member.owner == item.type)
            LogManager::Guard([&] { FillMember(item, member, key, columns); });
    }
}

} // namespace

bool XmlAddressParser::ReadTable(std::string_view content, std::string_view complaint, std::string_view name,
                                 const std::function<void(const XmlElement&)>& fill)
{
    // `fill` clears the map before it reads, so it must not run until the text has parsed; this is
    // what keeps the old map on a bad table.
    if (const auto xml = content.empty() ? std::nullopt : XmlParser::LoadXmlBySecurity(content))
        return LogManager::Guard([&] { fill(*xml); });
    LogManager::FormatError("{0}{1}", complaint, name);
    return false;
}

void XmlAddressParser::FillObject(std::string_view content, TypedPointer object, std::string_view source)
{
    if (content.empty())
        return;
    const auto fill = [&] {
        const XmlElement root = XmlElement::Parse(content);
        for (const XmlElement& child : root.children)
        {
            if (const Member* member = object.type->FindMember(child.tag))
                member->Set(object, XmlValues::Read(child.text, member->type()));
        }
    };
    if (source.empty())
    {
        LogManager::Guard(fill);
        return;
    }
    try
    {
        fill();
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error, "XmlAddressParser cannot read {0} in full", source);
    }
}

void XmlAddressParser::FillList(std::string_view content, const std::function<TypedPointer()>& append)
{
    LogManager::Guard([&] {
        XmlRows<int> rows;
        FillMap(XmlElement::Parse(content), rows);
        // Rows are complete before the first append, so a fault thrown while reading them appends
        // nothing. Each item is filled before the next append, which may move the items of a
        // vector.
        for (const auto& [key, columns] : rows)
            FillItem(append(), key, columns);
    });
}

XmlElement XmlAddressParser::ToElement(TypedPointer object, std::string_view tag)
{
    XmlElement element = XmlElement::Create(tag);
    for (const Member& member : object.type->members)
    {
        member.Read(object, [&](TypedPointer value) {
            element.children.push_back(XmlElement::Create(member.name, XmlValues::Write(value)));
        });
    }
    return element;
}

} // namespace Orvane
