/*
 * Keeps one table of type descriptions behind a lock and uses them to cast objects, reach their
 * members and call their methods. A description starts in NewType, is filled in and can be found
 * by its id after Publish; Declare then enters it under its library and names. Descriptions are
 * compared by address. Access to a member or method first climbs from the object's type to the
 * owner with TypedPointer::As.
 */
#include "engine/base/Type.h"

#include "engine/base/Diagnostics.h"
#include "engine/base/Immortal.h"
#include "engine/base/Value.h"

#include <boost/algorithm/string/replace.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Orvane::Engine
{
namespace
{

struct Library
{
    std::string name;
    std::vector<const Type*> types;
    std::vector<std::shared_ptr<const Attribute>> attributes;
};

struct Registry
{
    std::mutex mutex;
    // A deque does not move its elements when one is added at the end, so pointers held by the
    // indexes, by members and by derived types stay valid.
    std::deque<Type> types;
    std::vector<Library> libraries;
    std::unordered_map<std::type_index, const Type*> byID;
    // The keys are views of the strings inside each Type, so its names must not change once it is
    // entered.
    std::multimap<std::string_view, const Type*> byFullName;
    std::multimap<std::string_view, const Type*> byName;

    Library* FindLibrary(std::string_view name)
    {
        const auto found = std::ranges::find(libraries, name, &Library::name);
        return found == libraries.end() ? nullptr : &*found;
    }

    Library& OpenLibrary(std::string_view name)
    {
        Library* library = FindLibrary(name);
        return library ? *library : libraries.emplace_back(Library{std::string(name)});
    }
};

/// Holds the registry's lock for as long as it exists.
class LockedRegistry
{
public:
    Registry* operator->() const { return &m_Registry; }

private:
    Registry& m_Registry = Immortal<Registry>();
    // Declared after m_Registry, which it needs when it is initialised. The mutex is not
    // recursive: a thread that holds it must not call anything that locks again, such as
    // TypeRegistry::Find.
    std::scoped_lock<std::mutex> m_Lock{m_Registry.mutex};
};

std::string WithoutTemplateArguments(std::string_view name)
{
    std::string result;
    int depth = 0;
    for (const char c : name)
    {
        // Depth rises before the test and falls after it, so both brackets go with what they
        // enclose: "A<B<int>>.C" becomes "A.C".
        depth += c == '<';
        if (depth == 0)
            result += c;
        depth -= c == '>';
    }
    return result;
}

void SetNames(Type& type, std::string_view fullName)
{
    // The arguments go first, so that the last dot is not one inside them:
    // "Orvane.Pool<Orvane.Lantern>" gives the name "Pool". Without a dot, npos + 1 is 0, which
    // keeps the whole name.
    const std::string bare = WithoutTemplateArguments(fullName);
    type.fullName = fullName;
    type.genericName = fullName.ends_with('>') ? bare : "";
    type.name = bare.substr(bare.rfind('.') + 1);
}

template <class Predicate>
const Type* FindFirst(const std::multimap<std::string_view, const Type*>& index, std::string_view name,
                      Predicate accept)
{
    // Entries with equal keys keep their order of insertion, so the type declared first wins among
    // those accepted.
    for (auto [entry, end] = index.equal_range(name); entry != end; ++entry)
    {
        if (accept(*entry->second))
            return entry->second;
    }
    return nullptr;
}

void* AsOwner(TypedPointer object, const Type& owner, std::string_view memberName)
{
    void* address = object.As(owner);
    if (!address)
        throw std::invalid_argument(
            fmt::format("{}.{} needs an object of its class", owner.name, memberName));
    return address;
}

} // namespace

TypedPointer TypedPointer::MostDerived() const
{
    if (!address || !type->identify)
        return *this;
    const auto [whole, id] = type->identify(address);
    const Type* actual = TypeRegistry::Find(*id);
    // A class that is not described, or whose described bases do not lead to this type, leaves the
    // pointer as it was; otherwise a later As could not get back to the static type.
    return actual && actual->Is(*type) ? TypedPointer{whole, actual} : *this;
}

TypedPointer TypedPointer::Pointee() const
{
    TypedPointer pointee;
    type->forEach(address, [&](TypedPointer, TypedPointer element) { pointee = element.MostDerived(); });
    return pointee;
}

void* TypedPointer::As(const Type& target) const
{
    void* object = address;
    for (const Type* current = type; object && current; current = current->base)
    {
        if (current == &target)
            return object;
        // Each step may shift the address, since a base need not lie at the start of the derived
        // object.
        object = current->base ? current->toBase(object) : nullptr;
    }
    return nullptr;
}

void Member::Read(TypedPointer object, const Visitor& reader) const
{
    void* self = AsOwner(object, *owner, name);
    // A field is shown in place, so a reader that writes changes the object; Edit relies on this.
    // A property is shown as a temporary copy, so its pointer must not be kept after the call.
    if (!IsProperty())
        return reader({static_cast<std::byte*>(self) + offset, &type()});

    const Value value = Value::Default(type());
    get(self, value.Pointer().address);
    reader(value.Pointer());
}

void Member::Edit(TypedPointer object, const Visitor& editor) const
{
    if (!IsProperty())
        return Read(object, editor);

    // The getter fills a copy, the editor changes it and the setter takes it back. If the editor
    // throws, as on a refused conversion in Set, the setter is not called.
    Read(object, [&](TypedPointer value) {
        editor(value);
        set(object.As(*owner), value.address);
    });
}

Value Member::Get(TypedPointer object) const
{
    Value result = Value::Default(type());
    Read(object, [&](TypedPointer value) { Assign(value, result.Pointer()); });
    return result;
}

void Member::Set(TypedPointer object, const Value& value) const
{
    Edit(object, [&](TypedPointer target) { Assign(value.Pointer(), target); });
}

void Method::Invoke(TypedPointer object, const Value& argument) const
{
    void* self = isStatic ? nullptr : AsOwner(object, *owner, name);
    if (!parameter)
        return call(self, nullptr);
    // An argument of the parameter's type, or of a class derived from it, is passed in place. Any
    // other is converted into a temporary that lives until the call returns.
    if (void* exact = argument.Pointer().As(parameter()))
        return call(self, exact);
    call(self, argument.To(parameter()).Pointer().address);
}

void Method::InvokeStatic() const
{
    Invoke({}, {});
}

bool Type::Is(const Type& other) const
{
    return this == &other || (base && base->Is(other));
}

void* Type::CreateAs(const Type& target) const
{
    // An object that is owned through a base is deleted through it, which takes a virtual destructor.
    const bool canOwn = this == &target || (Is(target) && target.identify);
    // The right to own is settled before create runs, so no object is made that would then have to
    // be thrown away.
    return create && canOwn ? TypedPointer{create(), this}.As(target) : nullptr;
}

const Member* Type::FindMember(std::string_view memberName) const
{
    // Inherit has copied the base's members into this list, so the base is not searched. Methods
    // are not copied, which is why FindMethod climbs.
    const auto found = std::ranges::find(members, memberName, &Member::name);
    return found == members.end() ? nullptr : &*found;
}

const Method* Type::FindMethod(std::string_view methodName) const
{
    const auto found = std::ranges::find(methods, methodName, &Method::name);
    if (found != methods.end())
        return &*found;
    return base ? base->FindMethod(methodName) : nullptr;
}

const Type* TypeRegistry::Find(const std::type_info& id)
{
    const LockedRegistry registry;
    const auto found = registry->byID.find(id);
    return found == registry->byID.end() ? nullptr : found->second;
}

const Type* TypeRegistry::Find(std::string_view name, const Type* base)
{
    const LockedRegistry registry;
    const auto fits = [&](const Type& type) { return !base || type.Is(*base); };
    // The base is tested for each candidate, so a full name that fits no such type still falls
    // through to the short names.
    const Type* type = FindFirst(registry->byFullName, name, fits);
    return type ? type : FindFirst(registry->byName, name, fits);
}

const Type* TypeRegistry::FindIn(std::string_view library, std::string_view fullName)
{
    const LockedRegistry registry;
    return FindFirst(registry->byFullName, fullName,
                     [&](const Type& type) { return type.library == library; });
}

std::vector<const Type*> TypeRegistry::TypesOf(std::string_view library)
{
    const LockedRegistry registry;
    const Library* found = registry->FindLibrary(library);
    std::vector<const Type*> types = found ? found->types : std::vector<const Type*>();
    std::ranges::stable_sort(types, {}, &Type::fullName);
    return types;
}

std::vector<const Attribute*> TypeRegistry::AttributesOf(std::string_view library)
{
    const LockedRegistry registry;
    std::vector<const Attribute*> attributes;
    if (const Library* found = registry->FindLibrary(library))
    {
        for (const auto& attribute : found->attributes)
            attributes.push_back(attribute.get());
    }
    return attributes;
}

std::vector<std::string> TypeRegistry::Libraries()
{
    const LockedRegistry registry;
    std::vector<std::string> names;
    for (const Library& library : registry->libraries)
        names.push_back(library.name);
    return names;
}

void TypeDescription<std::string>::Describe(Type& type)
{
    SetNames(type, "std.string");
    type.kind = TypeKind::Text;
    type.toText = [](const void* text) { return *static_cast<const std::string*>(text); };
    type.fromText = [](void* text, std::string_view source) {
        *static_cast<std::string*>(text) = source;
        return true;
    };
}

Type& Detail::NewType(const std::type_info& id, std::size_t size)
{
    std::string name = Demangle(id);
    // This goes before the colons are replaced, as the pattern contains them: "Orvane::(anonymous
    // namespace)::Lamp" becomes "Orvane.Lamp".
    boost::replace_all(name, "(anonymous namespace)::", "");
    boost::replace_all(name, "::", ".");

    // The lock is held for this statement alone. The new type is in no index yet, so it is filled
    // in without the lock.
    Type& type = LockedRegistry()->types.emplace_back();
    SetNames(type, name);
    type.size = size;
    return type;
}

const Type& Detail::Publish(const std::type_info& id, Type& type)
{
    LockedRegistry()->byID.emplace(id, &type);
    return type;
}

void Detail::NameRecord(Type& type, std::string_view fullName)
{
    SetNames(type, fullName);
    type.kind = TypeKind::Record;
}

// Must run before the type's own members are added, since the assignment replaces the whole list,
// and after the base has all of its own. The copies keep the base as owner, and their offsets
// count from there.
void Detail::Inherit(Type& type, const Type& base, void* (*toBase)(void*))
{
    type.base = &base;
    type.toBase = toBase;
    type.members = base.members;
}

void Detail::AddField(Type& type, std::string_view name, std::size_t offset, TypeGetter fieldType)
{
    constexpr std::string_view prefix = "m_";
    std::string storedName(name);
    if (name.starts_with(prefix))
    {
        storedName.erase(0, prefix.size());
        storedName[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(storedName[0])));
    }
    type.members.push_back(
        {.name = std::move(storedName), .type = fieldType, .owner = &type, .offset = offset});
}

void Detail::AddProperty(Type& type, std::string_view name, TypeGetter propertyType,
                         void (*get)(void*, void*), void (*set)(void*, void*))
{
    type.members.push_back(
        {.name = std::string(name), .type = propertyType, .owner = &type, .get = get, .set = set});
}

void Detail::AddMethod(Type& type, std::string_view name, TypeGetter parameter, bool isStatic,
                       void (*call)(void*, void*))
{
    type.methods.push_back({std::string(name), &type, parameter, isStatic, call});
}

bool Detail::Declare(TypeGetter getType, std::string_view library)
{
    // The getter may have to make the type, which takes the lock itself, so it runs before the
    // lock is taken here.
    Type& type = const_cast<Type&>(getType());
    const LockedRegistry registry;
    type.library = library;
    registry->OpenLibrary(library).types.push_back(&type);
    registry->byFullName.emplace(type.fullName, &type);
    registry->byName.emplace(type.name, &type);
    return true;
}

bool Detail::DeclareAttribute(std::shared_ptr<const Attribute> attribute, std::string_view library)
{
    LockedRegistry()->OpenLibrary(library).attributes.push_back(std::move(attribute));
    return true;
}

template const Type& TypeOf<bool>();
template const Type& TypeOf<int>();
template const Type& TypeOf<unsigned>();
template const Type& TypeOf<std::int64_t>();
template const Type& TypeOf<float>();
template const Type& TypeOf<double>();
template const Type& TypeOf<std::string>();
template const Type& TypeOf<std::vector<int>>();
template const Type& TypeOf<std::vector<float>>();
template const Type& TypeOf<std::vector<std::string>>();

} // namespace Orvane::Engine
