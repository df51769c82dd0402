/*
 * Converts between JSON and engine values described by Type, with one recursive walk for reading
 * and one for writing. ParseJson turns text into a Json tree; Reader then goes through that tree
 * and the target side by side, choosing a method by the kind of the target. Writer goes the other
 * way and builds a tree that WriteJsonText prints. Failures travel as JsonError, to which the
 * enclosing levels add their step on the way out, so the message ends up with the whole path.
 * Nesting is bounded on both sides: by a scan of the text before parsing, and by a depth counter
 * in Writer.
 */
#include "engine/base/Json.h"

#include "engine/base/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Orvane::Engine
{
namespace
{

/// Deeper than any real document, and shallow enough for the recursion of readers and writers.
constexpr int mc_MaxDepth = 200;

// Makes one pass without recursion, so even hostile nesting costs no stack. The loop stops at the
// first bracket that takes the depth to 201. Mismatched brackets are left for the parser to
// report.
bool IsNestedTooDeeply(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && depth <= mc_MaxDepth; ++i)
    {
        const char c = text[i];
        // Brackets within a string do not count. There a backslash also skips the character after
        // it, so the quote in "a\"[" does not end the string early.
        if (c == '"')
            inString = !inString;
        else if (inString)
            i += c == '\\';
        else
            depth += (c == '[' || c == '{') - (c == ']' || c == '}');
    }
    return depth > mc_MaxDepth;
}

// The message is formatted only on failure, so a check that holds costs no allocation.
void Expect(bool holds, std::string_view expected, const Json& found)
{
    if (!holds)
        throw JsonError(fmt::format("expected {}, found {}", expected, found.type_name()));
}

// Turns a ConversionError into a JsonError, the only exception to which WithinJson and
// WithinJsonFile add a path.
template <class T>
void Convert(const T& value, TypedPointer target)
{
    try
    {
        Assign(Detail::Exactly(value), target);
    }
    catch (const ConversionError& error)
    {
        throw JsonError(error.what());
    }
}

class Reader
{
public:
    explicit Reader(const JsonOptions& options) : m_Options(options) {}

    void Read(const Json& source, TypedPointer target) const
    {
        // Comes before the null check, so a custom reader sees nulls too and can give them a
        // meaning of its own.
        if (m_Options.customRead && m_Options.customRead(source, target))
            return;
        if (source.is_null())
            return ReadNull(target);

        switch (target.type->kind)
        {
        case TypeKind::List:
            return ReadList(source, target);
        case TypeKind::Map:
            return ReadMap(source, target);
        case TypeKind::Optional:
            // Null has been dealt with above, so here the optional gets exactly one value, read
            // from the same source.
            return target.type->fill(target.address, 1,
                                     [&](TypedPointer, TypedPointer value) { Read(source, value); });
        case TypeKind::Pointer:
            return ReadPointer(source, target);
        case TypeKind::Reference:
            return ReadReference(source, target);
        case TypeKind::Record:
            return source.is_array() ? ReadTuple(source, target) : ReadRecord(source, target);
        case TypeKind::Opaque:
            throw JsonError(fmt::format("{} cannot be read", target.type->fullName));
        default:
            return ReadScalar(source, target);
        }
    }

private:
    // Assigning an empty source lets the target's type decide whether null suits it. If it
    // refuses, a strict read throws and a lenient one goes on.
    void ReadNull(TypedPointer target) const
    {
        try
        {
            Assign({}, target);
        }
        catch (const ConversionError&)
        {
            Expect(m_Options.lenient, target.type->name, nullptr);
        }
    }

    // The strict rule, under which nothing is converted between kinds: 2.0 is refused for an
    // integer, as is "2". A float also takes three words, since JSON has no numbers for them.
    static bool FitsExactly(const Json& source, TypeKind kind)
    {
        switch (kind)
        {
        case TypeKind::Bool:
            return source.is_boolean();
        case TypeKind::Integer:
            return source.is_number_integer();
        case TypeKind::Float:
            return source.is_number() || source == "NaN" || source == "Infinity" || source == "-Infinity";
        case TypeKind::Enum:
            return source.is_number_integer() || source.is_string();
        default:
            return source.is_string();
        }
    }

    void ReadScalar(const Json& source, TypedPointer target) const
    {
        const Type& type = *target.type;
        Expect(m_Options.lenient ? source.is_primitive() : FitsExactly(source, type.kind), type.name, source);
        if (source.is_string())
            Convert(source.get_ref<const std::string&>(), target);
        else if (source.is_boolean())
            Convert(source.get<bool>(), target);
        else if (source.is_number_unsigned())
            Convert(source.get<std::uint64_t>(), target);
        else if (source.is_number_integer())
            Convert(source.get<std::int64_t>(), target);
        else
            Convert(source.get<double>(), target);
    }

    void ReadList(const Json& source, TypedPointer target) const
    {
        Expect(source.is_array(), "an array", source);
        // A list of fixed size is checked before anything is filled: for a count of 3, an array of
        // two throws "expected 3 elements, found 2".
        if (const auto count = target.type->fixedCount; count && count != source.size())
            throw JsonError(fmt::format("expected {} elements, found {}", *count, source.size()));

        std::size_t index = 0;
        // The index moves on only after its element has been read, so an error names the element
        // at fault.
        target.type->fill(target.address, source.size(), [&](TypedPointer, TypedPointer element) {
            WithinJson(index, [&] { Read(source[index], element); });
            ++index;
        });
    }

    // The iterator advances in step with the callbacks of fill, one entry for each. JSON keys are
    // always text, so Convert makes the map's own key type of them: "12" can become the integer
    // 12.
    void ReadMap(const Json& source, TypedPointer target) const
    {
        Expect(source.is_object(), "an object", source);
        auto entry = source.begin();
        target.type->fill(target.address, source.size(), [&](TypedPointer key, TypedPointer element) {
            WithinJson(entry.key(), [&] {
                Convert(entry.key(), key);
                Read(entry.value(), element);
            });
            ++entry;
        });
    }

    void ReadPointer(const Json& source, TypedPointer target) const
    {
        const Type& base = target.type->element();
        // A lenient read of a base without identify takes the declared class and does not look at
        // the tag. Otherwise the tag may choose a subclass.
        const Type& type = m_Options.lenient && !base.identify ? base : TaggedType(source, base);
        void* object = type.CreateAs(base);
        if (!object)
            throw JsonError(fmt::format("{} cannot be created", type.fullName));
        // The target adopts the object before its content is read. Pointee can then reach it, and
        // an error further in does not leave it without an owner.
        target.type->adopt(target.address, object);
        Read(source, target.Pointee());
    }

    // Without a resolve callback every reference fails. A referent that is found can still be
    // turned down by refer, which gives the same error as a missing one.
    void ReadReference(const Json& source, TypedPointer target) const
    {
        Expect(source.is_string(), "the name of an object", source);
        const auto& name = source.get_ref<const std::string&>();
        const Type& expected = target.type->element();
        Mortal* referent = m_Options.resolve ? m_Options.resolve(name, expected) : nullptr;
        if (!referent || !target.type->refer(target.address, referent))
            throw JsonError(fmt::format("\"{}\" names no {}", name, expected.name));
    }

    // Matches elements to members by position, in the order of declaration. One member that is not
    // a number rules the array form out, and the error then asks for an object.
    void ReadTuple(const Json& source, TypedPointer target) const
    {
        const auto& members = target.type->members;
        const auto isNumber = [](const Member& member) { return member.type().IsNumber(); };
        Expect(std::ranges::all_of(members, isNumber), "an object", source);
        if (source.size() != members.size())
            throw JsonError(fmt::format("expected {} numbers, found {}", members.size(), source.size()));

        for (std::size_t i = 0; i < members.size(); ++i)
            WithinJson(i, [&] { ReadMember(source[i], members[i], target); });
    }

    // Walks the fields of the text, not the members of the type, which is why members that the
    // text leaves out are not touched. In a lenient read "Speed" and "speed" can both reach one
    // member; the later one wins.
    void ReadRecord(const Json& source, TypedPointer target) const
    {
        Expect(source.is_object(), "an object", source);
        const Member* previous = nullptr;
        for (const auto& [name, value] : source.get_ref<const Json::object_t&>())
        {
            if (const Member* member = FindMember(*target.type, name, previous))
            {
                WithinJson(name, [&, &value = value] { ReadMember(value, *member, target); });
                previous = member;
            }
            else if (name != mc_TypeTag && !m_Options.lenient)
                throw JsonError(fmt::format("{} has no field \"{}\"", target.type->name, name));
        }
    }

    void ReadMember(const Json& source, const Member& member, TypedPointer target) const
    {
        member.Edit(target, [&](TypedPointer value) { Read(source, value); });
    }

    // The step to the next member relies on the members lying side by side, and on the test
    // against back() to stay within them. An exact name goes before one that differs in case, so
    // two members called "hp" and "HP" stay distinct.
    const Member* FindMember(const Type& type, std::string_view name, const Member* previous) const
    {
        // Texts mostly list the fields in the order of their declaration.
        if (previous && previous != &type.members.back() && previous[1].name == name)
            return previous + 1;

        const Member* exact = type.FindMember(name);
        if (exact || !m_Options.lenient)
            return exact;
        const auto matches = [&](const Member& member) { return EqualsIgnoreCase(member.name, name); };
        const auto found = std::ranges::find_if(type.members, matches);
        return found == type.members.end() ? nullptr : &*found;
    }

    // Only a reference: the options must outlive the reader, which ReadJson makes for a single
    // call.
    const JsonOptions& m_Options;
};

class Writer
{
public:
    explicit Writer(const JsonOptions& options) : m_Options(options) {}

    Json Write(TypedPointer source, int depth = 0) const
    {
        // No visited objects are recorded. A cycle simply recurses until it passes 200 levels and
        // ends here, before the stack does.
        if (depth > mc_MaxDepth)
            throw JsonError("the value holds itself, or is nested too deeply");
        if (Json custom; m_Options.customWrite && m_Options.customWrite(source, custom))
            return custom;

        switch (source.type->kind)
        {
        case TypeKind::Bool:
            return *source.As<bool>();
        case TypeKind::Integer:
            return WriteInteger(source);
        case TypeKind::Float:
            return WriteFloat(source);
        case TypeKind::Enum:
            return WriteEnum(source);
        case TypeKind::Text:
            return TextOf(source);
        case TypeKind::List:
        case TypeKind::Map:
            return WriteElements(source, depth);
        case TypeKind::Optional:
        case TypeKind::Pointer:
            return WritePointee(source, depth);
        case TypeKind::Record:
            return WriteMembers(source, depth);
        default:
            // A reference that points at nothing is written as null. One that is set, like an
            // opaque value, has no form in JSON and throws.
            if (source.type->referent && !source.type->referent(source.address))
                return nullptr;
            throw JsonError(fmt::format("{} cannot be written", source.type->fullName));
        }
    }

private:
    // Assign widens the value, so an integer of any size reaches the two 64-bit types that
    // WriteInteger needs.
    template <class T>
    static T Load(TypedPointer source)
    {
        T value{};
        Assign(source, TypedPointer::To(value));
        return value;
    }

    // The two signs stay apart because an unsigned value above the signed maximum would otherwise
    // come out negative.
    static Json WriteInteger(TypedPointer source)
    {
        return source.type->isSigned ? Json(Load<std::int64_t>(source)) : Json(Load<std::uint64_t>(source));
    }

    /// Going through the shortest text keeps a float's 0.1 from being written as 0.10000000149011612.
    static Json WriteFloat(TypedPointer source)
    {
        const std::string text = TextOf(source);
        // NaN and the infinities skip the parse and go out as strings, since JSON has no numbers
        // for them.
        const std::optional<double> number =
            std::isfinite(Load<double>(source)) ? ParseNumber<double>(text) : std::nullopt;
        return number ? Json(*number) : Json(text);
    }

    // A value that matches no enumerator has no name and goes out as its number, even when names
    // are asked for.
    Json WriteEnum(TypedPointer source) const
    {
        const Json number = WriteInteger(source);
        const std::string_view name = EnumName(source.type->enumerators, number.get<std::int64_t>());
        return m_Options.enumsByName && !name.empty() ? Json(name) : number;
    }

    Json WriteElements(TypedPointer source, int depth) const
    {
        // The container is made explicitly, so that an empty list becomes [] and an empty map {},
        // where a default Json would be null.
        Json result = source.type->kind == TypeKind::Map ? Json::object() : Json::array();
        source.type->forEach(source.address, [&](TypedPointer key, TypedPointer element) {
            if (key)
                result[TextOf(key)] = Write(element, depth + 1);
            else
                result.push_back(Write(element, depth + 1));
        });
        return result;
    }

    // The pointer itself adds no level of JSON, so the depth is passed on unchanged. An object of
    // exactly the declared class needs no tag; a Circle behind a pointer to Shape becomes an
    // object whose first field is the tag, which TaggedType looks up when reading.
    Json WritePointee(TypedPointer source, int depth) const
    {
        const TypedPointer pointee = source.Pointee();
        if (!pointee)
            return nullptr;
        if (*pointee.type == source.type->element())
            return Write(pointee, depth);

        Json tagged = {{mc_TypeTag, pointee.type->fullName}};
        tagged.update(WriteMembers(pointee, depth));
        return tagged;
    }

    // Json keeps the order of insertion, so fields come out as declared, the order in which
    // FindMember guesses right when they are read back.
    Json WriteMembers(TypedPointer source, int depth) const
    {
        Json result = Json::object();
        for (const Member& member : source.type->members)
        {
            member.Read(source, [&](TypedPointer value) {
                result[member.name] = WithinJson(member.name, [&] { return Write(value, depth + 1); });
            });
        }
        return result;
    }

    const JsonOptions& m_Options;
};

} // namespace

namespace
{

// A peer chooses much of what an error quotes: the names, the values and the token that the parser read
// last. A message keeps a short run of each.
constexpr std::size_t LongestProblem = 300;
constexpr std::size_t LongestName = 64;
// Counts bytes and limits only what Compose shows; m_Path itself keeps every step.
constexpr std::size_t LongestPath = 256;

} // namespace

JsonError::JsonError(std::string_view problem) : m_Problem(Excerpt(problem, LongestProblem))
{
    Compose();
}

// Steps arrive from the inside out, so each goes in front: "speed", then 2, then "children" build
// ".children[2].speed".
void JsonError::InField(std::string_view name)
{
    m_Path = fmt::format(".{}{}", Excerpt(name, LongestName), m_Path);
    Compose();
}

void JsonError::InElement(std::size_t index)
{
    m_Path = fmt::format("[{}]{}", index, m_Path);
    Compose();
}

void JsonError::InFile(std::string_view name)
{
    // An error in a file that this one refers to becomes the problem of the field that refers to it.
    if (!name.empty())
    {
        // The message already holds the path and the problem, so the path can start afresh for the
        // fields of an outer file.
        m_Problem = fmt::format("{}: {}", Excerpt(name, LongestName), m_Message);
        m_Path.clear();
        Compose();
    }
}

// Runs after each change, because what() may not throw and so only hands out the finished text.
void JsonError::Compose()
{
    std::string_view path = TrimStart(m_Path, ".");
    // Of a long path, the steps nearest the problem tell most.
    const bool isLong = path.size() > LongestPath;
    if (isLong)
    {
        std::size_t start = path.size() - LongestPath;
        // The cut may fall inside a UTF-8 character. Bytes of the form 10xxxxxx continue one, so
        // they are skipped until a character starts.
        while ((static_cast<unsigned char>(path[start]) & 0xC0) == 0x80)
            ++start;
        path.remove_prefix(start);
    }
    m_Message = path.empty() ? m_Problem : fmt::format("{}{}: {}", isLong ? "..." : "", path, m_Problem);
}

namespace
{

/// The parser takes a NUL character for the end of the text, and would drop whatever follows it. Inside a
/// string it is refused anyway, as every control character is, so it stands nowhere in a text.
void RefuseNul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos)
        return;
    const std::string_view before = text.substr(0, nul);
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t line = static_cast<std::size_t>(std::ranges::count(before, '\n')) + 1;
    const std::size_t column = lineStart == std::string_view::npos ? nul + 1 : nul - lineStart;
    throw JsonError(fmt::format(
        "parse error at line {}, column {}: syntax error - a NUL character in the text", line, column));
}

} // namespace

Json ParseJson(std::string_view text, std::string_view file)
{
    return WithinJsonFile(file, [&] {
        if (IsNestedTooDeeply(text))
            throw JsonError("nested too deeply");
        RefuseNul(text);
        try
        {
            return Json::parse(text);
        }
        catch (const Json::exception& error)
        {
            // The library's messages start with a tag such as "[json.exception.parse_error.101] ",
            // which is dropped up to the first space. Without a space, find gives npos, and adding
            // 1 wraps to 0, which keeps the whole message.
            const std::string_view message = error.what();
            throw JsonError(std::string(message.substr(message.find(' ') + 1)));
        }
    });
}

// On anything but an object, find gives end(), so the base is returned and the mismatch is left
// for Read to report. The lambda spells out its return type because a plain auto would try to
// return a copy of the Type.
const Type& TaggedType(const Json& object, const Type& base)
{
    const auto tag = object.find(mc_TypeTag);
    if (tag == object.end())
        return base;

    return WithinJson(mc_TypeTag, [&]() -> const Type& {
        Expect(tag->is_string(), "the name of a class", *tag);
        const auto& name = tag->get_ref<const std::string&>();
        const Type* type = TypeRegistry::Find(name, &base);
        if (!type)
            throw JsonError(fmt::format("\"{}\" is no known kind of {}", name, base.name));
        return *type;
    });
}

// Works in place without a rollback: what was read before an error stays in the target.
void ReadJson(const Json& source, TypedPointer target, const JsonOptions& options)
{
    Reader(options).Read(source, target);
}

Json WriteJson(TypedPointer source, const JsonOptions& options)
{
    return Writer(options).Write(source);
}

void ReadJsonText(std::string_view text, std::string_view file, TypedPointer target,
                  const JsonOptions& options)
{
    const Json source = ParseJson(text, file);
    // ParseJson names the file in its own errors, so only the reading is wrapped here; wrapping
    // both would name it twice.
    WithinJsonFile(file, [&] { ReadJson(source, target, options); });
}

std::string WriteJsonText(TypedPointer source, const JsonOptions& options)
{
    // Bytes that are not valid UTF-8 become the replacement character; by default dump would
    // throw.
    return WriteJson(source, options).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Orvane::Engine
