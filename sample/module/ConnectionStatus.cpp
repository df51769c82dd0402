#include "sample/module/ConnectionStatus.h"

#include "engine/base/Console.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/net/NetBaseConnector.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/ui/UIManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using Engine::Action;
using Engine::Ref;
using Engine::SceneObject;
using Engine::TextLabel;

constexpr std::string_view mc_Template = "UI/ConnectionStatus.prefab";
constexpr int mc_Panel = 1;

struct State
{
    int connector = -1;
    Action<> connected;
    Action<> lost;
    Action<> reconnect;
    std::string text;
    std::uint32_t timer = 0;
    bool loading = false;
    Ref<SceneObject> banner;
    /// The server said that every unit is held; the text says so until it gives the client a player.
    bool waiting = false;
    /// A connection was heard of and no loss since, which the look at every frame watches; and whether that
    /// look told its loss before the connector did, which then tells it no more.
    bool up = false;
    bool seenLost = false;
    Engine::RoutineHandle watch;
    /// Tells the callbacks of an earlier watch apart.
    int generation = 0;
};

State& Status()
{
    static State state;
    return state;
}

void Refresh()
{
    State& state = Status();
    if (!state.banner)
        return;
    state.banner->SetActive(!state.text.empty());
    if (const Ref<SceneObject> text = SceneObject::Find("ConnectionStatus/Banner/Text"))
    {
        if (const Ref<TextLabel> label = text->GetComponent<TextLabel>())
            label->SetText(state.text);
    }
}

void LoadBanner()
{
    State& state = Status();
    if (state.banner || state.loading)
        return;
    state.loading = true;
    const int generation = state.generation;
    UIManager::ManualLoadUIAsync(mc_Panel, std::string(mc_Template), [generation](Ref<SceneObject> banner) {
        State& now = Status();
        if (generation != now.generation)
        {
            if (banner)
                Engine::Destroy(banner);
            return;
        }
        now.loading = false;
        if (!banner)
            return LogManager::Error("ConnectionStatus could not load its banner!");
        banner->SetName("ConnectionStatus");
        now.banner = banner;
        Refresh();
    });
}

void StartReconnecting()
{
    State& state = Status();
    if (state.timer != 0 || !state.reconnect)
        return;
    const int generation = state.generation;
    state.timer = TimerManager::AddTimer(ConnectionStatus::mc_ReconnectInterval, Action<>([generation] {
                                             State& now = Status();
                                             if (generation == now.generation && now.reconnect &&
                                                 !NetConnectorManager::IsConnected(now.connector))
                                                 now.reconnect();
                                         }),
                                         static_cast<int>(ConnectionStatus::mc_ReconnectInterval), 0, true);
}

/// The banner's sentence with the connector's words after it in brackets, on one line: "The game server
/// cannot be reached (Connection refused)."
std::string OneLine(const std::string& text)
{
    const std::size_t newline = text.find('\n');
    if (newline == std::string::npos)
        return text;
    std::string sentence = text.substr(0, newline);
    std::string detail = text.substr(newline + 1);
    for (std::size_t more = detail.find('\n'); more != std::string::npos; more = detail.find('\n'))
        detail.replace(more, 1, "; ");
    std::string stop;
    for (const std::string_view mark : {".", "\u3002"})
    {
        if (sentence.ends_with(mark))
        {
            stop = mark;
            sentence.resize(sentence.size() - mark.size());
            break;
        }
    }
    return fmt::format("{} ({}){}", sentence, detail, stop);
}

void TellLoss()
{
    if (const Action<> lost = Status().lost)
        lost();
}

/// A connect that takes the place of a connection that ended before the connector's check found it tells no
/// loss: the connection is looked at every frame, so that the loss is told before anything of the next
/// connection comes.
Engine::Routine WatchTheConnection(int generation)
{
    for (;;)
    {
        co_await Engine::NextFrame{};
        State& state = Status();
        if (generation != state.generation)
            co_return;
        if (state.up && !NetConnectorManager::IsConnected(state.connector))
        {
            state.up = false;
            state.seenLost = true;
            TellLoss();
        }
    }
}

void StopReconnecting()
{
    State& state = Status();
    if (state.timer != 0)
        TimerManager::RemoveTimer(std::exchange(state.timer, 0));
}

} // namespace

void ConnectionStatus::Watch(int connector, Action<> connected, Action<> lost, Action<> reconnect)
{
    State& state = Status();
    state.connector = connector;
    state.connected = std::move(connected);
    state.lost = std::move(lost);
    state.reconnect = std::move(reconnect);
    const int generation = state.generation;
    ListenForConnection();
    if (RoutineHost::HasHost() && !state.watch.IsRunning())
        state.watch = RoutineHost::CoroutineOn(WatchTheConnection(generation));
    NetConnectorManager::SetDisconnectedEvent(connector, Action<>([generation] {
                                                  MainThreadInvoker::Invoke(Action<>([generation] {
                                                      if (generation != Status().generation)
                                                          return;
                                                      Status().up = false;
                                                      if (!std::exchange(Status().seenLost, false))
                                                          TellLoss();
                                                      // A client that waits for a place comes back to
                                                      // wait again, unannounced.
                                                      if (Status().waiting)
                                                      {
                                                          ListenForConnection();
                                                          return StartReconnecting();
                                                      }
                                                      Show(LanguageUtils::GetContent(mc_LostText));
                                                  }));
                                              }));
    NetConnectorManager::SetConnectErrorEvent(
        connector, Action<const std::string&, bool&>([generation](const std::string& message, bool&) {
            MainThreadInvoker::Invoke(Action<>([generation, message] {
                if (generation != Status().generation)
                    return;
                Status().waiting = false;
                const std::string text = LanguageUtils::GetContent(mc_UnreachableText);
                Show(text.empty() || message.empty() ? text + message : fmt::format("{}\n{}", text, message));
            }));
        }));
}

void ConnectionStatus::ListenForConnection()
{
    State& state = Status();
    const int generation = state.generation;
    NetConnectorManager::SetConnectedEvent(state.connector, Action<>([generation] {
                                               if (generation == Status().generation)
                                                   Connected();
                                           }));
}

void ConnectionStatus::Connected()
{
    State& state = Status();
    // The connector forgets the callback once it has called it, and a connect that takes the place of a
    // connection that ended before the check found it tells no loss: the next connection is heard all the
    // same.
    // A connected callback that comes late, once the connection has already gone, is no connection to watch.
    state.up = NetConnectorManager::IsConnected(state.connector);
    state.seenLost = false;
    ListenForConnection();
    // A loss is shown, and the reconnects go on while the connection is down, until the server answers: a
    // port that takes the connection and says nothing is not the game server back.
    if (state.text.empty() || state.waiting)
        StopReconnecting();
    if (state.connected)
        state.connected();
}

void ConnectionStatus::WaitForPlace()
{
    State& state = Status();
    // The server ends the connection of a client that has not joined: that end is no loss. A field that
    // watches no connector has none to tell.
    if (const auto connector = state.connector < 0 ? nullptr
                                                   : std::dynamic_pointer_cast<NetBaseConnector>(
                                                         NetConnectorManager::GetConnector(state.connector)))
        connector->ExpectClose();
    if (state.waiting)
        return;
    state.waiting = true;
    LogManager::Warning("ConnectionStatus: every unit of the field is held; the client waits for a place",
                        false);
    Show(LanguageUtils::GetContent(mc_FullText));
}

void ConnectionStatus::Joined()
{
    State& state = Status();
    StopReconnecting();
    if (state.waiting)
    {
        state.waiting = false;
        LogManager::Warning("ConnectionStatus: the game server gave the client a player", false);
        // It never showed a loss: it waited, and now it plays.
        Console::Notice(LanguageUtils::GetContent(mc_JoinedText));
        state.text.clear();
        return Refresh();
    }
    if (state.text.empty())
        return;
    LogManager::Info("ConnectionStatus: the connection to the game server is back");
    Console::Notice(LanguageUtils::GetContent(mc_BackText));
    state.text.clear();
    Refresh();
}

std::string ConnectionStatus::Text()
{
    return Status().text;
}

void ConnectionStatus::Exit()
{
    State& state = Status();
    StopReconnecting();
    if (state.watch.IsRunning())
        RoutineHost::CoroutineOff(state.watch);
    if (state.connector >= 0)
    {
        NetConnectorManager::ResetConnectedEvent(state.connector);
        NetConnectorManager::ResetDisconnectedEvent(state.connector);
        NetConnectorManager::ResetConnectErrorEvent(state.connector);
    }
    if (state.banner)
        Engine::Destroy(state.banner);
    state = State{.generation = state.generation + 1};
}

void ConnectionStatus::Show(std::string text)
{
    State& state = Status();
    if (text.empty() || text == state.text)
        return;
    // The connector tells the outage in the log; this tells the user.
    LogManager::Info("ConnectionStatus: " + OneLine(text));
    // The terminal hears of the loss once, not of every try while it lasts, in the banner's words on one
    // line.
    if (state.text.empty() || state.waiting)
        Console::Notice(OneLine(text));
    state.text = std::move(text);
    ListenForConnection();
    LoadBanner();
    Refresh();
    StartReconnecting();
}

} // namespace Orvane
