#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tween.h"
#include "engine/ui/UiEvents.h"

#include <string>

namespace Orvane::Engine
{

class AudioClip;
class AudioSource;
class Image;
class TextLabel;
class UiRect;

/// Reads and writes the text of a label, whichever kind of label an object has.
class TextAdapter
{
public:
    /// Binds to the first label on the object; null binds to nothing.
    void InitFromObject(Ref<SceneObject> object);
    bool HasTextObject() const { return static_cast<bool>(m_Label); }

    /// Empty without a label.
    std::string Text() const;
    void SetText(std::string text);
    void SetTextColor(const Color& color);

private:
    Ref<TextLabel> m_Label;
};

/// Plays a line's voice-over, and the typing sound while a writer types, on audio sources of its object.
class WriterAudio final : public Component
{
public:
    void PlayVoiceover(Ref<AudioClip> clip);
    bool IsPlayingVoiceover() const;
    void StopVoiceover();

    /// Loops the sound while typing; none stops it.
    void SetTypingSound(Ref<AudioClip> clip);

private:
    Ref<AudioSource> Source(Ref<AudioSource>& source);

    Ref<AudioSource> m_Voice;
    Ref<AudioSource> m_Typing;

    ORVANE_TYPE(WriterAudio, Component)
};

/// Types a text into the label of its object, a few characters a frame, and, when asked, then waits until
/// the reader acknowledges it with `OnNextLineEvent`. A markup tag is written whole.
class Writer final : public Component
{
public:
    /// Characters a second; 0 or below writes the whole text at once.
    float writingSpeed = 60.0f;

    /// From the start of a line to its end, the wait for the reader included.
    bool IsWriting() const { return m_IsWriting; }
    bool IsWaitingForInput() const { return m_IsWaitingForInput; }

    Ref<WriterAudio> AttachedWriterAudio() const { return m_WriterAudio; }
    void SetAttachedWriterAudio(Ref<WriterAudio> audio) { m_WriterAudio = audio; }

    /// Ends the line that is being written or waited for; its completion runs.
    void Stop();
    /// The reader has acknowledged the line; while it is still typed, the rest of it is shown at once.
    void OnNextLineEvent() { m_InputReceived = true; }

    /// Writes `text` after the present text, or in its place with `clearText`; with `waitForVO` it also
    /// waits for the voice-over to end, which `stopAudio` then stops. `onComplete` follows the end of the
    /// line, also a stopped one.
    Routine Write(std::string text, bool clearText, bool waitForInput, bool stopAudio, bool waitForVO,
                  Ref<AudioClip> typingSound, Action<> onComplete);

    const std::string& WrittenText() const { return m_Written; }

private:
    void OnCreate() override;

    bool m_IsWriting = false;
    bool m_IsWaitingForInput = false;
    bool m_InputReceived = false;
    bool m_ExitFlag = false;
    std::string m_Written;
    TextAdapter m_Text;
    Ref<WriterAudio> m_WriterAudio;

    ORVANE_TYPE(Writer, Component, writingSpeed)
};

/// A click on its object acknowledges the line of the writer on the same object.
class DialogInput final : public Component, public ClickHandler
{
public:
    void OnPointerClick(PointerEvent& event) override;

    ORVANE_TYPE(DialogInput, Component)
};

/// How a character's portrait stands: its image, whether it is dimmed, where it rests, and the tween that
/// moves or fades it.
struct PortraitState
{
    Ref<Image> portraitImage;
    bool dimmed = false;
    Ref<UiRect> position;
    Tween tween;
};

/// A character of the story, with the state of its portrait.
class Character final : public Component
{
public:
    PortraitState& State() { return m_State; }

    /// Every enabled character, in the order they were enabled.
    static const std::vector<Ref<Character>>& ActiveCharacters();

private:
    void OnEnable() override;
    void OnDisable() override;

    PortraitState m_State;

    ORVANE_TYPE(Character, Component)
};

/// Where portraits stand; it may dim those that do not speak.
class Stage final : public Component
{
public:
    bool dimPortraits = false;
    Color dimColor{0.5f, 0.5f, 0.5f, 1.0f};

    std::vector<Ref<Character>>& CharactersOnStage() { return m_Characters; }
    /// Dims or lights the portrait of a character on the stage.
    void SetDimmed(Ref<Character> character, bool dimmed);

    static const std::vector<Ref<Stage>>& ActiveStages();

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Ref<Character>> m_Characters;

    ORVANE_TYPE(Stage, Component, dimPortraits, dimColor, m_Characters)
};

} // namespace Orvane::Engine
