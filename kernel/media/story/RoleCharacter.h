#pragma once

#include "engine/animation/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Color.h"
#include "engine/story/Writer.h"
#include "kernel/media/story/RoleSayDialog.h"

#include <string>
#include <vector>

namespace Orvane
{

/// A character who speaks in the story: the language key of its name, its colour, its typing sound, its own
/// dialog and its portraits. The enabled characters are listed in order of their objects' names.
class RoleCharacter final : public Engine::Component
{
public:
    const std::string& NameKey() const { return m_NameKey; }
    /// The name in the current language; empty for an empty key.
    std::string NameText() const { return GetNameText(); }
    std::string GetNameText() const;
    const Engine::Color& NameColor() const { return m_NameColor; }
    Engine::PortraitState& State() { return m_PortaitState; }
    Engine::Ref<RoleSayDialog> SayDialog() const { return m_SayDialog; }
    Engine::Ref<Engine::AudioClip> SoundEffect() const { return m_SoundEffect; }
    const std::vector<Engine::Ref<Engine::SkeletonData>>& SkeletonData() const { return m_SkeletonData; }

    Engine::Ref<Engine::SkeletonData> ProfileSkeletonData() const { return m_ProfileSkeletonData; }
    void SetProfileSkeletonData(Engine::Ref<Engine::SkeletonData> data) { m_ProfileSkeletonData = data; }

    static const std::vector<Engine::Ref<RoleCharacter>>& ActiveCharacters();

    /// Nulls first, then by the objects' names; 0 for the same character.
    static int Compare(const Engine::Ref<RoleCharacter>& x, const Engine::Ref<RoleCharacter>& y);
    /// Nulls last, then by name; 0 for the same asset.
    static int PortraitCompareTo(const Engine::Ref<Engine::SkeletonData>& x,
                                 const Engine::Ref<Engine::SkeletonData>& y);

    std::string GetObjectName() const;
    /// These ignore case, and match the object's name or the name key.
    bool NameStartsWith(std::string_view matchString) const;
    bool NameMatch(std::string_view matchString) const;

    /// The first portrait of that name, ignoring case; null for an empty name or none.
    Engine::Ref<Engine::SkeletonData> GetPortrait(std::string_view portraitString) const;

    /// What translators see: the text is the name key.
    const std::string& GetStandardText() const { return m_NameKey; }
    void SetStandardText(std::string key) { m_NameKey = std::move(key); }
    const std::string& GetDescription() const { return m_Description; }
    std::string GetStringId() const { return "ROLECHARACTER." + m_NameKey; }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::string m_Description;
    std::string m_NameKey;
    Engine::PortraitState m_PortaitState;
    Engine::Ref<Engine::AudioClip> m_SoundEffect;
    Engine::Ref<RoleSayDialog> m_SayDialog;
    Engine::Color m_NameColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<Engine::Ref<Engine::SkeletonData>> m_SkeletonData;
    Engine::Ref<Engine::SkeletonData> m_ProfileSkeletonData;

    ORVANE_TYPE(RoleCharacter, Engine::Component, m_Description, m_NameKey, m_SoundEffect, m_SayDialog,
                m_NameColor, m_SkeletonData)
};

} // namespace Orvane
