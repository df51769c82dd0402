/*
 * Keeps one speech component registered in Live(): OnCreate registers the first, Instance() finds
 * or makes it, and OnDestroy empties the slot. StartListening gives the Java side the owner's name
 * and a method name, and the text that reaches OnVoiceResult goes on to the event's listeners.
 */
#include "kernel/services/speech/STTManager.h"

#include "engine/audio/Mixer.h"
#include "engine/device/Java.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Orvane
{
using namespace Engine;

namespace
{

Ref<STTManager>& Live()
{
    static Ref<STTManager> live;
    return live;
}

} // namespace

Ref<STTManager> STTManager::Instance()
{
    if (!Live())
        Live() = SceneObject::FindComponent<STTManager>();
    if (!Live())
        SceneObject::Create(mc_ObjectName)->AddComponent<STTManager>();
    return Live();
}

void STTManager::OnCreate()
{
    if (Live() && Live().Get() != this)
        return Destroy(&Owner());
    Live() = Ref<STTManager>(this);
    SceneManager::KeepAcrossScenes(Owner());
    m_Audible = Mixer::IsAudible();
}

void STTManager::OnDestroy()
{
    // A duplicate destroyed by OnCreate also passes through here and must not stop the live one's
    // listening or empty its slot.
    if (Live().Get() != this)
        return;
    StopListening();
    OnVoiceResultReceived.Clear();
    Live() = nullptr;
}

void STTManager::StartListening()
{
    JavaSide::Current().CallStatic(mc_JavaClass, "startListening", {Owner().Name(), mc_ResultMethod});
}

void STTManager::StopListening()
{
    JavaSide::Current().CallStatic(mc_JavaClass, "stopListening");
}

void STTManager::OnVoiceResult(const std::string& result)
{
    Mixer::SetAudible(m_Audible);
    OnVoiceResultReceived.Raise(result);
}

} // namespace Orvane
