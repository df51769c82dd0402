/*
 * Types story lines into a label over several frames and keeps the lists of enabled characters and
 * stages. Writer::Write is a coroutine that types, waits for the voice-over, waits for the reader
 * and then calls its completion. Stop and OnNextLineEvent only set flags, which the coroutine
 * reads when it next runs. DialogInput turns clicks into such acknowledgements, and WriterAudio
 * supplies the sounds.
 */
#include "engine/story/Writer.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Immortal.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Engine
{
namespace
{

struct Casts
{
    std::vector<Ref<Character>> characters;
    std::vector<Ref<Stage>> stages;
};

template <class T>
const std::vector<Ref<T>>& Alive(std::vector<Ref<T>>& list)
{
    std::erase_if(list, [](const Ref<T>& item) { return !item; });
    return list;
}

/// The length of the piece of text that starts at `at`: a whole markup tag, or one character.
std::size_t PieceAt(const std::string& text, std::size_t at)
{
    // A tag such as "<b>" gives 3, so the label is not handed half a tag; a "<" that is never
    // closed counts as an ordinary character.
    if (text[at] == '<')
    {
        const std::size_t close = text.find('>', at);
        if (close != std::string::npos)
            return close - at + 1;
    }
    std::size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so a two-byte letter gives 2 and is
    // not split.
    while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

} // namespace

void TextAdapter::InitFromObject(Ref<SceneObject> object)
{
    m_Label = object ? object->GetComponent<TextLabel>() : nullptr;
}

std::string TextAdapter::Text() const
{
    return m_Label ? m_Label->Text() : std::string();
}

void TextAdapter::SetText(std::string text)
{
    if (m_Label)
        m_Label->SetText(std::move(text));
}

void TextAdapter::SetTextColor(const Color& color)
{
    if (m_Label)
        m_Label->SetColor(color);
}

Ref<AudioSource> WriterAudio::Source(Ref<AudioSource>& source)
{
    // The argument is one of the two members, so the source made on first use is stored there and
    // found again by later calls.
    if (!source)
    {
        source = Owner().AddComponent<AudioSource>();
        source->playOnEnable = false;
    }
    return source;
}

void WriterAudio::PlayVoiceover(Ref<AudioClip> clip)
{
    if (!clip)
        return;
    const Ref<AudioSource> voice = Source(m_Voice);
    voice->SetClip(clip);
    voice->Play();
}

bool WriterAudio::IsPlayingVoiceover() const
{
    return m_Voice && m_Voice->IsPlaying();
}

void WriterAudio::StopVoiceover()
{
    if (m_Voice)
        m_Voice->Stop();
}

void WriterAudio::SetTypingSound(Ref<AudioClip> clip)
{
    if (!clip)
    {
        if (m_Typing)
            m_Typing->Stop();
        return;
    }
    const Ref<AudioSource> typing = Source(m_Typing);
    typing->SetLoops(true);
    typing->SetClip(clip);
    typing->Play();
}

void Writer::OnCreate()
{
    m_Text.InitFromObject(&Owner());
}

void Writer::Stop()
{
    // An idle writer ignores the call. Otherwise the coroutine ends the line itself, which keeps
    // its clean-up and completion in one place.
    if (m_IsWriting || m_IsWaitingForInput)
        m_ExitFlag = true;
}

// The text and the completion are taken by value, because the coroutine needs them after its
// caller has returned.
Routine Writer::Write(std::string text, bool clearText, bool waitForInput, bool stopAudio, bool waitForVO,
                      Ref<AudioClip> typingSound, Action<> onComplete)
{
    m_Text.InitFromObject(&Owner());
    m_IsWriting = true;
    m_ExitFlag = false;
    m_InputReceived = false;
    m_Written = clearText ? std::string() : m_Text.Text();
    m_Text.SetText(m_Written);
    // Held for the whole line, so the typing sound is stopped on the component that started it,
    // even if another is attached meanwhile.
    const Ref<WriterAudio> audio = m_WriterAudio;
    if (audio)
        audio->SetTypingSound(typingSound);

    // Pieces due but not yet written; the fraction carries over. At 10 characters a second and
    // frames of 0.25 s, the first frame owes 2.5 and writes 2, and the next owes 3 and writes 3.
    double owed = 0.0;
    std::size_t at = 0;
    while (at < text.size() && !m_ExitFlag && !m_InputReceived)
    {
        if (writingSpeed > 0.0f)
        {
            co_await NextFrame{};
            owed += FrameTime::Delta() * writingSpeed;
        }
        else
        {
            // A piece has at least one byte, so the byte count covers the whole text in a single
            // round without waiting for a frame.
            owed = double(text.size());
        }
        for (; at < text.size() && owed >= 1.0; owed -= 1.0)
        {
            const std::size_t length = PieceAt(text, at);
            m_Written.append(text, at, length);
            at += length;
        }
        m_Text.SetText(m_Written);
    }
    // A reader who acknowledges the line while it is typed sees it whole, and then acknowledges it again.
    m_InputReceived = false;
    // Reached after an acknowledgement or a stop during typing; in both cases the label ends with
    // the full line.
    if (at < text.size())
    {
        m_Written.append(text, at);
        m_Text.SetText(m_Written);
    }
    if (audio)
        audio->SetTypingSound(nullptr);

    while (waitForVO && audio && audio->IsPlayingVoiceover() && !m_ExitFlag)
        co_await NextFrame{};
    if (waitForInput && !m_ExitFlag)
    {
        m_IsWaitingForInput = true;
        while (!m_InputReceived && !m_ExitFlag)
            co_await NextFrame{};
        m_IsWaitingForInput = false;
    }
    if (stopAudio && audio)
        audio->StopVoiceover();
    // The state is reset before the completion runs, since the completion may start the next line
    // on this writer, and a later reset would wipe that line's flags.
    m_ExitFlag = false;
    m_IsWriting = false;
    onComplete();
}

void DialogInput::OnPointerClick(PointerEvent& /*event*/)
{
    if (const Ref<Writer> writer = Owner().GetComponentInChildren<Writer>())
        writer->OnNextLineEvent();
}

const std::vector<Ref<Character>>& Character::ActiveCharacters()
{
    return Alive(Immortal<Casts>().characters);
}

void Character::OnEnable()
{
    Immortal<Casts>().characters.push_back(this);
}

void Character::OnDisable()
{
    std::erase(Immortal<Casts>().characters, Ref<Character>(this));
}

void Stage::SetDimmed(Ref<Character> character, bool dimmed)
{
    if (!character)
        return;
    PortraitState& state = character->State();
    // Recorded even without an image. Neither dimPortraits nor membership of the stage is checked
    // here; that is left to the caller.
    state.dimmed = dimmed;
    if (state.portraitImage)
        state.portraitImage->SetColor(dimmed ? dimColor : Color(1.0f, 1.0f, 1.0f, 1.0f));
}

const std::vector<Ref<Stage>>& Stage::ActiveStages()
{
    return Alive(Immortal<Casts>().stages);
}

void Stage::OnEnable()
{
    Immortal<Casts>().stages.push_back(this);
}

void Stage::OnDisable()
{
    std::erase(Immortal<Casts>().stages, Ref<Stage>(this));
}

} // namespace Orvane::Engine
