#pragma once

#include "engine/scene/Ref.h"

namespace Orvane::Engine
{

/// Base of what the engine owns: scene objects, components, scenes and assets. Everyone else holds a `Ref`.
/// A destroyed object keeps its memory until the end of the frame, so a hook may destroy its own object and
/// run on to its end. Main thread only.
class Object : public Mortal
{
public:
    virtual const std::string& Name() const { return m_Name; }
    virtual void SetName(std::string name) { m_Name = std::move(name); }

    /// Positive, and never used again.
    std::uint64_t InstanceID() const { return Life().ID(); }

    const Type& GetType() const;

    /// The name and the class, as in "Hero (SceneObject)".
    std::string ToString() const;

protected:
    Object() = default;

    /// Hands a new object to the engine.
    template <class T>
    static T& Adopt(std::unique_ptr<T> object)
    {
        T& adopted = *object;
        Own(std::move(object));
        return adopted;
    }

private:
    friend class Objects;
    friend void DestroyNow(Ref<Object> object);

    static void Own(std::unique_ptr<Object> object);

    /// Runs the hooks and lets go of everything, while the handles still live. When a hook destroys the
    /// object again, this is entered a second time and must finish the work.
    virtual void Dismantle() {}

    std::string m_Name;

    ORVANE_TYPE(Object, void)
};

/// Destroys the object at the end of the frame, or of the first frame that is `delay` game seconds later.
/// Like `DestroyNow`, it ignores a handle that is empty or dead.
void Destroy(Ref<Object> object, float delay = 0.0f);

/// Runs the object's hooks and kills every `Ref` and delegate to it, inside the call.
void DestroyNow(Ref<Object> object);

/// The engine's side of ownership, for the main loop and for checks against leaks.
class Objects
{
public:
    static std::size_t LiveCount();

    /// Carries out the destructions that are due and frees the dead. Never called from a hook.
    static void Collect();

    /// Destroys everything that is left, the newest first.
    static void DestroyAll();
};

extern template const Type& TypeOf<Object>();

} // namespace Orvane::Engine
