#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvane::Engine
{

/// A call into the app's Java side failed.
struct JavaError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Names an object of the Java side.
struct JavaHandle
{
    std::string className;
    int id = 0; ///< 0 is the class itself, for its static methods.

    bool operator==(const JavaHandle&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int, float, std::string, JavaHandle>;
using JavaArguments = std::vector<JavaValue>;

struct JavaCall
{
    JavaHandle target;
    std::string method;
    JavaArguments arguments;

    bool operator==(const JavaCall&) const = default;
};

/// The app's Java side. Failures throw `JavaError`. Main thread only.
///
///     JavaSide::Current().CallStatic("com.example.Keyboard", "SetOption", {2});
///     const bool installed = JavaSide::Current().Ask<bool>(payment, "IsInstalled");
class JavaSide
{
public:
    virtual ~JavaSide() = default;

    /// A `JavaStandIn`, until the platform or a test sets another.
    static JavaSide& Current();
    static void SetCurrent(std::shared_ptr<JavaSide> side);

    virtual JavaHandle CurrentActivity() = 0;
    virtual JavaHandle Create(std::string_view className, JavaArguments arguments = {}) = 0;
    virtual JavaValue Call(const JavaHandle& target, std::string_view method,
                           JavaArguments arguments = {}) = 0;

    JavaValue CallStatic(std::string_view className, std::string_view method, JavaArguments arguments = {})
    {
        return Call({std::string(className)}, method, std::move(arguments));
    }

    /// A call that must answer with a `T`.
    template <class T>
    T Ask(const JavaHandle& target, std::string_view method, JavaArguments arguments = {})
    {
        const JavaValue answer = Call(target, method, std::move(arguments));
        if (const T* value = std::get_if<T>(&answer))
            return *value;
        throw JavaError(target.className + "." + std::string(method) +
                        " gave no answer of the expected type.");
    }
};

/// Takes the place of the Java side where there is none. It records every call and answers only as scripted.
class JavaStandIn final : public JavaSide
{
public:
    /// Returns the answer, or throws `JavaError`.
    using Script = std::function<JavaValue(const JavaCall& call)>;

    /// The method under which `Create` is recorded and scripted.
    static constexpr char mc_Constructor[] = "<init>";

    JavaHandle CurrentActivity() override;
    JavaHandle Create(std::string_view className, JavaArguments arguments = {}) override;
    JavaValue Call(const JavaHandle& target, std::string_view method, JavaArguments arguments = {}) override;

    /// For the methods of this name in every class.
    void SetScript(std::string_view method, Script script);

    const std::vector<JavaCall>& Calls() const { return m_Calls; }

private:
    static constexpr int mc_ActivityID = 1;

    std::map<std::string, Script, std::less<>> m_Scripts;
    std::vector<JavaCall> m_Calls;
    int m_LastID = mc_ActivityID;
};

} // namespace Orvane::Engine
