// How `TypeOf` works out a description. Included by Type.h only.

#define ORVANE_FOR_EACH(macro, ...)                                                                          \
    __VA_OPT__(BOOST_PP_SEQ_FOR_EACH(macro, _, BOOST_PP_VARIADIC_TO_SEQ(__VA_ARGS__)))

#define ORVANE_DESCRIBE_FIELD(r, _, field)                                                                   \
    ::Orvane::Engine::Detail::AddField(                                                                      \
        builder.type, BOOST_PP_STRINGIZE(field), offsetof(Described, field),                                 \
                                         &::Orvane::Engine::TypeOf<decltype(Described::field)>);

#define ORVANE_DESCRIBE_PROPERTY(r, _, name)                                                                 \
    builder.template AddProperty<&Described::name, &Described::BOOST_PP_CAT(Set, name)>(                     \
        BOOST_PP_STRINGIZE(name));

#define ORVANE_DESCRIBE_METHOD(r, _, name)                                                                   \
    builder.template AddMethod<&Described::name>(BOOST_PP_STRINGIZE(name), &Described::name);

// Describing a class is costly to compile, so a class in a header of our three libraries is declared only in
// the type list that the build writes for its folder (cmake/TypeList.cmake). Any other is declared wherever
// it is seen.
#ifdef ORVANE_TYPE_LIST
#define ORVANE_DECLARES_HERE true
#else
#define ORVANE_DECLARES_HERE (__INCLUDE_LEVEL__ == 0 || !::Orvane::Engine::Detail::IsLibraryFile(__FILE__))
#endif

namespace Orvane::Engine::Detail
{

Type& NewType(const std::type_info& id, std::size_t size);
const Type& Publish(const std::type_info& id, Type& type);
void NameRecord(Type& type, std::string_view fullName);
void Inherit(Type& type, const Type& base, void* (*toBase)(void*));
void AddField(Type& type, std::string_view name, std::size_t offset, TypeGetter fieldType);
void AddProperty(Type& type, std::string_view name, TypeGetter propertyType, void (*get)(void*, void*),
                 void (*set)(void*, void*));
void AddMethod(Type& type, std::string_view name, TypeGetter parameter, bool isStatic,
               void (*call)(void*, void*));
bool Declare(TypeGetter type, std::string_view library);
bool DeclareAttribute(std::shared_ptr<const Attribute> attribute, std::string_view library);

consteval bool IsLibraryFile(std::string_view path)
{
    path.remove_prefix(path.find_first_not_of("./"));
    return path.starts_with("engine/") || path.starts_with("kernel/") || path.starts_with("game/");
}

template <class T, bool here>
inline const bool declared = false;

template <class T>
inline const bool declared<T, true> = Declare(&TypeOf<T>, ORVANE_LIBRARY);

template <class T>
constexpr bool isTemplate = false;

template <template <class...> class Template, class... Arguments>
constexpr bool isTemplate<Template<Arguments...>> = true;

template <class A>
std::shared_ptr<const Attribute> Share(A attribute)
{
    return std::make_shared<A>(std::move(attribute));
}

template <class T>
struct TypeBuilder
{
    Type& type;

    template <auto getter, auto setter>
    void AddProperty(std::string_view name)
    {
        using P = std::remove_cvref_t<std::invoke_result_t<decltype(getter), T&>>;
        Detail::AddProperty(
            type, name, &TypeOf<P>,
            [](void* object, void* result) {
                *static_cast<P*>(result) = (static_cast<T*>(object)->*getter)();
            },
            [](void* object, void* value) { (static_cast<T*>(object)->*setter)(*static_cast<P*>(value)); });
    }

    template <auto function, class Result, class... Parameter>
    void AddMethod(std::string_view name, Result (*)(Parameter...))
    {
        AddCallable<function, std::remove_cvref_t<Parameter>...>(name);
    }

    template <auto function, class Result, class Class, class... Parameter>
    void AddMethod(std::string_view name, Result (Class::*)(Parameter...))
    {
        AddCallable<function, std::remove_cvref_t<Parameter>...>(name);
    }

    template <auto function, class... Parameter>
    void AddCallable(std::string_view name)
    {
        static_assert(sizeof...(Parameter) <= 1,
                      "a method that is called by name takes one argument at most");
        constexpr bool isStatic = std::is_pointer_v<decltype(function)>;
        TypeGetter parameter = nullptr;
        ((parameter = &TypeOf<Parameter>), ...);
        Detail::AddMethod(type, name, parameter, isStatic,
                          []([[maybe_unused]] void* object, [[maybe_unused]] void* argument) {
                              if constexpr (isStatic)
                                  function(*static_cast<Parameter*>(argument)...);
                              else
                                  (static_cast<T*>(object)->*function)(*static_cast<Parameter*>(argument)...);
                          });
    }

    template <class... A>
    void AddAttributes(A... attributes)
    {
        (type.attributes.push_back(Share(std::move(attributes))), ...);
    }
};

/// The friend through which a class's declaration is read.
struct TypeAccess
{
    template <class T>
    static constexpr bool IsRecord()
    {
        return requires
        {
            typename T::DescribedClass;
        };
    }

    template <class T>
    static constexpr bool IsDeclared()
    {
        return !isTemplate<T> && requires
        {
            requires std::same_as<typename T::DescribedClass, T>;
        };
    }

    /// A class without a declaration of its own counts as a subclass, without fields, of the one it inherits.
    template <class T>
    static void DescribeRecord(Type& type)
    {
        constexpr bool isDeclared = std::is_same_v<typename T::DescribedClass, T>;
        using Base = std::conditional_t<isDeclared, typename T::DescribedBase, typename T::DescribedClass>;

        type.kind = TypeKind::Record;
        if constexpr (!std::is_void_v<Base>)
            Inherit(type, TypeOf<Base>(),
                    [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); });

        if constexpr (isDeclared)
        {
            TypeBuilder<T> builder{type};
            T::DescribeFields(builder);
            if constexpr (requires { T::DescribeProperties(builder); })
                T::DescribeProperties(builder);
            if constexpr (requires { T::DescribeMethods(builder); })
                T::DescribeMethods(builder);
            if constexpr (requires { T::DescribeAttributes(builder); })
                T::DescribeAttributes(builder);
            if constexpr (requires { ImpliedAttributes<T>::Add(type); })
                ImpliedAttributes<T>::Add(type);
        }
    }
};

template <class T>
concept Storable = std::is_default_constructible_v<T> && std::is_move_assignable_v<T>;

template <class T>
concept MapLike = Storable<typename T::key_type> && Storable<typename T::mapped_type> && requires(T map)
{
    map.clear();
};

template <class T>
concept SetLike = Storable<typename T::value_type> && requires(T set, typename T::value_type item)
{
    set.insert(item);
    set.contains(item);
};

template <class T>
concept ListLike = Storable<typename T::value_type> && requires(T list, typename T::value_type item)
{
    list.push_back(std::move(item));
    list.clear();
};

template <class T>
TypedPointer Exactly(const T& object)
{
    return {const_cast<T*>(&object), &TypeOf<T>()};
}

template <class T>
void ForEachInRange(const void* container, const Type::ElementVisitor& visitor)
{
    for (const typename T::value_type& element : *static_cast<const T*>(container))
        visitor({}, Exactly(element));
}

template <class T>
void ForEachPointee(const void* holder, const Type::ElementVisitor& visitor)
{
    if (const T& typed = *static_cast<const T*>(holder))
        visitor({}, Exactly(*typed));
}

template <class T>
void DescribeList(Type& type)
{
    type.kind = TypeKind::List;
    type.element = &TypeOf<typename T::value_type>;
    type.forEach = &ForEachInRange<T>;
    type.fill = [](void* container, std::size_t count, const Type::ElementVisitor& filler) {
        T& list = *static_cast<T*>(container);
        list.clear();
        for (std::size_t i = 0; i < count; ++i)
        {
            auto element = typename T::value_type();
            filler({}, Exactly(element));
            if constexpr (ListLike<T>)
                list.push_back(std::move(element));
            else
                list.insert(std::move(element));
        }
    };
}

template <class T>
void DescribeMap(Type& type)
{
    type.kind = TypeKind::Map;
    type.key = &TypeOf<typename T::key_type>;
    type.element = &TypeOf<typename T::mapped_type>;
    type.forEach = [](const void* container, const Type::ElementVisitor& visitor) {
        for (const auto& [key, element] : *static_cast<const T*>(container))
            visitor(Exactly(key), Exactly(element));
    };
    type.fill = [](void* container, std::size_t count, const Type::ElementVisitor& filler) {
        T& map = *static_cast<T*>(container);
        map.clear();
        for (std::size_t i = 0; i < count; ++i)
        {
            auto key = typename T::key_type();
            auto element = typename T::mapped_type();
            filler(Exactly(key), Exactly(element));
            map[key] = std::move(element);
        }
    };
}

template <class Pointer>
void DescribePointer(Type& type)
{
    using T = std::remove_cv_t<typename Pointer::element_type>;
    type.kind = TypeKind::Pointer;
    type.element = &TypeOf<T>;
    type.forEach = &ForEachPointee<Pointer>;
    type.adopt = [](void* pointer, void* target) {
        *static_cast<Pointer*>(pointer) = std::unique_ptr<T>(static_cast<T*>(target));
    };
}

template <class T>
void DescribeKind(Type& type)
{
    if constexpr (requires { sizeof(TypeDescription<T>); })
        TypeDescription<T>::Describe(type);
    else if constexpr (TypeAccess::IsRecord<T>())
        TypeAccess::DescribeRecord<T>(type);
    else if constexpr (std::is_enum_v<T>)
    {
        type.kind = TypeKind::Enum;
        type.isSigned = std::is_signed_v<std::underlying_type_t<T>>;
        type.enumerators = Enumerators<T>();
    }
    else if constexpr (std::is_arithmetic_v<T>)
    {
        type.kind = std::is_same_v<T, bool> ? TypeKind::Bool
                    : std::is_integral_v<T> ? TypeKind::Integer
                                            : TypeKind::Float;
        type.isSigned = std::is_signed_v<T>;
    }
    else if constexpr (MapLike<T>)
        DescribeMap<T>(type);
    else if constexpr (ListLike<T> || SetLike<T>)
        DescribeList<T>(type);
    else if constexpr (std::is_trivially_copyable_v<T> && std::is_copy_assignable_v<T>)
        type.copyBits = [](const void* from, void* to) {
            *static_cast<T*>(to) = *static_cast<const T*>(from);
        };
}

template <class T>
const Type& BuildType()
{
    // NOLINTNEXTLINE(bugprone-sizeof-expression): T may be a pointer, whose record holds a pointer's size.
    Type& type = NewType(typeid(T), sizeof(T));
    type.isAbstract = std::is_abstract_v<T>;
    if constexpr (std::is_default_constructible_v<T>)
    {
        type.create = []() -> void* { return new T(); };
        type.destroy = [](void* object) { delete static_cast<T*>(object); };
    }
    if constexpr (std::is_polymorphic_v<T>)
    {
        type.identify = [](void* object) {
            T* typed = static_cast<T*>(object);
            return std::pair<void*, const std::type_info*>{dynamic_cast<void*>(typed), &typeid(*typed)};
        };
    }
    DescribeKind<T>(type);
    return Publish(typeid(T), type);
}

} // namespace Orvane::Engine::Detail

namespace Orvane::Engine
{

template <>
struct TypeDescription<std::string>
{
    static void Describe(Type& type);
};

template <Detail::Storable T>
struct TypeDescription<std::optional<T>>
{
    static void Describe(Type& type)
    {
        type.kind = TypeKind::Optional;
        type.element = &TypeOf<T>;
        type.forEach = &Detail::ForEachPointee<std::optional<T>>;
        type.fill = [](void* container, std::size_t count, const Type::ElementVisitor& filler) {
            auto& optional = *static_cast<std::optional<T>*>(container);
            optional.reset();
            if (count > 0)
                filler({}, Detail::Exactly(optional.emplace()));
        };
    }
};

template <class T, std::size_t length>
struct TypeDescription<std::array<T, length>>
{
    static void Describe(Type& type)
    {
        type.kind = TypeKind::List;
        type.element = &TypeOf<T>;
        type.fixedCount = length;
        type.forEach = &Detail::ForEachInRange<std::array<T, length>>;
        type.fill = [](void* container, std::size_t count, const Type::ElementVisitor& filler) {
            for (std::size_t i = 0; i < count; ++i)
                filler({}, Detail::Exactly(static_cast<std::array<T, length>*>(container)->at(i)));
        };
    }
};

template <std::destructible T>
struct TypeDescription<std::unique_ptr<T>>
{
    static void Describe(Type& type) { Detail::DescribePointer<std::unique_ptr<T>>(type); }
};

template <std::destructible T>
struct TypeDescription<std::shared_ptr<T>>
{
    static void Describe(Type& type)
    {
        using Pointer = std::shared_ptr<T>;
        Detail::DescribePointer<Pointer>(type);
        type.ownerOf = [](const void* pointer) -> std::shared_ptr<void> {
            return std::const_pointer_cast<std::remove_cv_t<T>>(*static_cast<const Pointer*>(pointer));
        };
        type.share = [](void* pointer, const std::shared_ptr<void>& owner, void* target) {
            *static_cast<Pointer*>(pointer) = Pointer(owner, static_cast<T*>(target));
        };
    }
};

template <class T>
const Type& TypeOf()
{
    if constexpr (std::is_same_v<T, std::remove_cvref_t<T>>)
    {
        static const Type& type = Detail::BuildType<T>();
        return type;
    }
    else
        return TypeOf<std::remove_cvref_t<T>>();
}

template <class T>
void MakeTypeKnown()
{
    if constexpr (!Detail::TypeAccess::IsDeclared<T>())
        TypeOf<T>();
}

// The commonest field types are compiled once.
extern template const Type& TypeOf<bool>();
extern template const Type& TypeOf<int>();
extern template const Type& TypeOf<unsigned>();
extern template const Type& TypeOf<std::int64_t>();
extern template const Type& TypeOf<float>();
extern template const Type& TypeOf<double>();
extern template const Type& TypeOf<std::string>();
extern template const Type& TypeOf<std::vector<int>>();
extern template const Type& TypeOf<std::vector<float>>();
extern template const Type& TypeOf<std::vector<std::string>>();

} // namespace Orvane::Engine
