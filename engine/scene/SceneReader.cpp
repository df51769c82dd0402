/*
 * Turns parsed JSON into templates, scenes and data assets. An object tree is read in two passes
 * over the same document: the first creates objects and components and collects their ids, the
 * second walks the same arrays by index and fills the component fields, by which time every "#id"
 * can be looked up. The public readers hold the half-built result in an `Unfinished`, so that an
 * exception from either pass destroys it on the way out. Data assets skip the object passes and go
 * straight to the field reading.
 */
#include "engine/scene/SceneReader.h"

#include "engine/scene/Layers.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Orvane::Engine
{
namespace
{

/// Destroys an object unless the reading gets to its end.
template <class T>
class Unfinished
{
public:
    explicit Unfinished(Ref<T> object) : m_Object(object) {}
    Unfinished(const Unfinished&) = delete;
    ~Unfinished() { DestroyNow(m_Object); }

    T& operator*() const { return *m_Object; }
    // Leaves null behind, so the destructor no longer reaches the object that was handed out.
    Ref<T> Finish() { return std::exchange(m_Object, nullptr); }

private:
    Ref<T> m_Object;
};

std::string StemOf(std::string_view file)
{
    // Only the last extension goes: "Levels/Dock.scene.json" gives "Dock.scene".
    return std::filesystem::path(file).stem();
}

template <class T>
T Read(const Json& source)
{
    T value{};
    ReadJson(source, TypedPointer::To(value));
    return value;
}

int ReadLayer(const Json& source)
{
    // Accepts a layer's name or its number; both results go through the same validity check.
    const int layer = source.is_string() ? Layers::IndexOf(Read<std::string>(source)) : Read<int>(source);
    if (!Layers::IsValid(layer))
        throw JsonError(fmt::format("{} is no layer", source.dump()));
    return layer;
}

void RequireObject(const Json& source)
{
    if (!source.is_object())
        throw JsonError(fmt::format("expected an object, found {}", source.type_name()));
}

/// Visits the elements of the array `source[name]`, if it is there.
void ForEachIn(const Json& source, const char* name,
               const std::function<void(const Json&, std::size_t)>& visit)
{
    const auto list = source.find(name);
    if (list == source.end())
        return;

    // The nested contexts, first the array's name and then the index, let an error tell which
    // element it came from.
    WithinJson(name, [&] {
        if (!list->is_array())
            throw JsonError(fmt::format("expected an array, found {}", list->type_name()));
        for (std::size_t i = 0; i < list->size(); ++i)
            WithinJson(i, [&] { visit((*list)[i], i); });
    });
}

/// Builds all objects and components first and fills the components afterwards, so that a reference may
/// point forwards.
class DocumentReader
{
public:
    // Keeps a reference to the resolver, which must therefore outlive the reader. The functions
    // below use the reader as a temporary within one statement.
    explicit DocumentReader(const AssetResolver& resolver) : m_Resolver(resolver) {}

    void ReadObject(const Json& source, SceneObject& object)
    {
        // The order matters: `Fill` resolves references against the ids that `Build` registers,
        // including those of children and later siblings.
        Build(source, object);
        Fill(source, object);
    }

    void ReadRoots(const Json& source, SceneObject& content)
    {
        RequireObject(source);
        // Exactly one field is allowed, so a stray second field is an error and not silently
        // ignored.
        if (source.size() != 1 || !source.contains("objects"))
            throw JsonError("a scene has the one field \"objects\"");
        BuildChildren(source, "objects", content);
        FillChildren(source, "objects", content);
    }

    // The options carry `Resolve`. For a data asset no ids have been registered, so a "#"
    // reference finds nothing there.
    void ReadFields(const Json& source, TypedPointer target) const { ReadJson(source, target, m_Options); }

private:
    void Build(const Json& source, SceneObject& object)
    {
        RequireObject(source);
        for (const auto& [name, value] : source.items())
            WithinJson(name, [&, &name = name, &value = value] { ReadSetting(name, value, object); });
        // One component is added per entry, in document order, because `Fill` finds them again by
        // position.
        ForEachIn(source, "components", [&](const Json& entry, std::size_t) { AddComponent(entry, object); });
        BuildChildren(source, "children", object);
    }

    void BuildChildren(const Json& source, const char* field, SceneObject& parent)
    {
        ForEachIn(source, field, [&](const Json& entry, std::size_t) {
            // The child starts without a name and gets one only if its entry has a "name".
            // Creation order must match the array order, as `FillChildren` pairs them by index.
            Build(entry, *SceneObject::Create("", parent.GetTransform()));
        });
    }

    void ReadSetting(const std::string& name, const Json& value, SceneObject& object)
    {
        // Gets every field of the object. "components" and "children" pass through without effect,
        // since `Build` handles them itself; any other unknown name is an error, which catches
        // misspellings.
        if (name == "name")
            object.SetName(Read<std::string>(value));
        else if (name == "id")
            Register(Read<std::string>(value), object);
        else if (name == "tag")
            object.SetTag(Read<std::string>(value));
        else if (name == "layer")
            object.SetLayer(ReadLayer(value));
        else if (name == "active")
            object.SetActive(Read<bool>(value));
        else if (name == "position")
            object.GetTransform().SetLocalPosition(Read<Vector3>(value));
        else if (name == "rotation")
            object.GetTransform().SetLocalEulerAngles(Read<Vector3>(value));
        else if (name == "scale")
            object.GetTransform().SetLocalScale(Read<Vector3>(value));
        else if (name != "components" && name != "children")
            throw JsonError("a scene object has no such field");
    }

    void Register(const std::string& id, SceneObject& object)
    {
        // `emplace` leaves an existing entry alone and reports it, so a repeated id throws instead
        // of redirecting earlier references. The id is stored without "#".
        if (!m_ObjectsByID.emplace(id, &object).second)
            throw JsonError(fmt::format("the id \"{}\" is used twice", id));
    }

    static void AddComponent(const Json& source, SceneObject& object)
    {
        RequireObject(source);
        const Type& type = TaggedType(source, TypeOf<Component>());
        // A transform is refused because the object already has its own, the one that `Fill` skips
        // at index 0.
        if (!type.CanCreate() || type == TypeOf<Transform>())
            throw JsonError(fmt::format("\"{}\" must name a component that can be added", mc_TypeTag));
        object.AddComponent(type);
    }

    void Fill(const Json& source, const SceneObject& object) const
    {
        ForEachIn(source, "components", [&](const Json& entry, std::size_t index) {
            // Entry 0 of the JSON belongs to `Components()[1]`, since the transform comes first.
            const std::size_t afterTransform = index + 1;
            ReadFields(entry, TypedPointer::To(*object.Components()[afterTransform]));
        });
        FillChildren(source, "children", object);
    }

    void FillChildren(const Json& source, const char* field, const SceneObject& parent) const
    {
        ForEachIn(source, field, [&](const Json& entry, std::size_t index) {
            // Entry `index` was built as the child at that same index, so nothing may reorder the
            // children between the passes.
            Fill(entry, parent.GetTransform().Child(static_cast<int>(index)).Owner());
        });
    }

    // For a component field, `Lookup` yields a scene object and the component is taken from it:
    // "#leaf" in a `Hinge` field gives the first `Hinge` on the object with the id "leaf", or null
    // if it has none. Otherwise the found object is returned as it is.
    Mortal* Resolve(const std::string& name, const Type& expected) const
    {
        const Ref<Object> target = Lookup(name, expected);
        const Ref<SceneObject> object = target.As<SceneObject>();
        return object && expected.Is(TypeOf<Component>()) ? object->GetComponent(expected).Get()
                                                          : target.Get();
    }

    Ref<Object> Lookup(const std::string& name, const Type& expected) const
    {
        if (name.starts_with('#'))
        {
            // The "#" is cut off before the search. An unknown id gives null, not an exception.
            const auto found = m_ObjectsByID.find(name.substr(1));
            return found == m_ObjectsByID.end() ? nullptr : found->second;
        }
        // An address names a whole object, never a single component, so the resolver is asked for
        // a `SceneObject` and `Resolve` picks the component afterwards.
        const Type& wanted = expected.Is(TypeOf<Component>()) ? TypeOf<SceneObject>() : expected;
        return m_Resolver ? m_Resolver(name, wanted) : nullptr;
    }

    const AssetResolver& m_Resolver;
    // Bound to this very reader: a copy would go on looking up ids in the original.
    const JsonOptions m_Options{.resolve = std::bind_front(&DocumentReader::Resolve, this)};
    std::unordered_map<std::string, SceneObject*> m_ObjectsByID;
};

Ref<Asset> CreateAssetFor(const Json& document)
{
    RequireObject(document);
    // A missing tag is read as a JSON null, within the tag's context.
    const auto name =
        WithinJson(mc_TypeTag, [&] { return Read<std::string>(document.value(mc_TypeTag, Json())); });
    const Type* type = TypeRegistry::Find(name);
    const bool isAsset = type && type->Is(TypeOf<Asset>());
    // Accepts creatable assets and creatable types outside the `Object` family. Components and
    // scene objects are refused, as they cannot stand alone as data.
    if (!type || !type->CanCreate() || (!isAsset && type->Is(TypeOf<Object>())))
        throw JsonError(fmt::format("{}: \"{}\" is no known kind of data", mc_TypeTag, name));
    return isAsset ? Asset::Create(*type) : Asset::Create<DataAsset>(Value::Default(*type));
}

} // namespace

Ref<SceneObject> ReadTemplate(const Json& document, std::string_view file, const AssetResolver& resolver)
{
    // Declared outside the guarded reading, so it is destroyed if that throws. The file's stem is
    // only the initial name; a "name" in the document replaces it.
    Unfinished object(SceneObject::CreateTemplate(StemOf(file)));
    WithinJsonFile(file, [&] { DocumentReader(resolver).ReadObject(document, *object); });
    return object.Finish();
}

Ref<SceneAsset> ReadScene(const Json& document, std::string_view file, const AssetResolver& resolver)
{
    // A nameless template whose children are the scene's top-level objects.
    Unfinished content(SceneObject::CreateTemplate(""));
    WithinJsonFile(file, [&] { DocumentReader(resolver).ReadRoots(document, *content); });
    const Ref<SceneAsset> scene = Asset::Create<SceneAsset>(content.Finish());
    scene->SetName(StemOf(file));
    return scene;
}

Ref<Asset> ReadDataAsset(const Json& document, std::string_view file, const AssetResolver& resolver)
{
    return WithinJsonFile(file, [&] {
        Unfinished asset(CreateAssetFor(document));
        // For a plain record the fields must land in the value inside the `DataAsset`; for other
        // assets, in the asset itself.
        const auto* data = dynamic_cast<const DataAsset*>(&*asset);
        (*asset).SetName(StemOf(file));
        DocumentReader(resolver).ReadFields(document,
                                            data ? data->Data().Pointer() : TypedPointer::To(*asset));
        return asset.Finish();
    });
}

} // namespace Orvane::Engine
