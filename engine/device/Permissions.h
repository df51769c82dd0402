#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Orvane::Engine
{

/// The permissions that a phone's user grants at run time, named as the platform names them.
class Permissions
{
public:
    enum class Answer
    {
        Granted,
        Denied,
        /// Denied, and the user asked never to be asked again.
        DeniedForever,
    };

    using Answered = std::function<void(Answer answer)>;

    virtual ~Permissions() = default;

    /// A `PermissionsStandIn`, until the platform or a test sets another. Main thread only.
    static Permissions& Current();
    static void SetCurrent(std::shared_ptr<Permissions> permissions);

    virtual bool IsGranted(std::string_view permission) = 0;

    /// Asks the user. `answered` runs once, on the main thread, possibly in a later frame.
    virtual void Request(std::string_view permission, Answered answered) = 0;
};

/// Where the platform has no run-time permissions: nothing is granted, and every request is denied at once.
class PermissionsStandIn final : public Permissions
{
public:
    bool IsGranted(std::string_view) override { return false; }
    void Request(std::string_view, Answered answered) override { answered(Answer::Denied); }
};

} // namespace Orvane::Engine
