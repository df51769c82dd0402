#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>

namespace Orvane
{

/// The sample's play field: two teams of units on a meadow, the local player steered by the on-screen
/// joystick and followed by an orthographic camera, the others moved by the server's transforms, every unit
/// with a shadow and a health bar that the server's snapshots shorten. Main thread only.
class SampleField
{
public:
    struct Settings
    {
        /// All units, the player included, of a field that plays on its own; against a server the field
        /// holds the units that the server names.
        int units = 200;
        /// Opens the field at once instead of the view with the Enter button.
        bool skipEnter = false;

        /// From the options the app was launched with: "field" and "units".
        static Settings FromLaunchOptions();
    };

    static constexpr int mc_Panel = 1;
    /// The socket connector of the field's messages, and the server of the client's address table that it
    /// connects to outside local mode.
    static constexpr int mc_Connector = 2;
    static constexpr int mc_ServerKey = 1;
    static constexpr int mc_FieldRange = 1;
    static constexpr float mc_CameraDistance = 20.0f;
    static constexpr float mc_ViewHalfHeight = 7.0f;
    static constexpr float mc_PlayerSpeed = 4.0f;
    static constexpr float mc_UnitSpeed = 4.0f;
    static constexpr float mc_TransformInterval = 0.1f;

    SampleField() = delete;

    /// Listens to the field's messages and shows the Enter view, or the field at once when the settings say
    /// so. Once.
    static void Start(const Settings& settings);

    /// Builds the field once; later calls do nothing.
    static void Open();
    static bool IsOpen();
    /// Whether the field's connection to the game server is up: false also before the field has made it,
    /// which waits for the field's content.
    static bool Connected();

    /// Stops listening; the entities go with the world.
    static void Exit();

    /// The player's entity: null before the field opens and, online, until the server has named the player
    /// and said where it holds it.
    static Engine::Entity Player();

    /// Where the server holds a unit.
    struct Place
    {
        Engine::Vector3 position{0.0f};
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    /// The server names the unit `uniqueID` for the player, the user's id there. The field takes it once the
    /// server has said where it holds it (`PlacePlayer`), and not before: the player is shown and reported
    /// only where the server put it. The unit played before goes back to the server then. Once the
    /// connection is lost the client plays no user, and nothing is reported in any user's name, until the
    /// server names and places one again.
    static void TakePlayer(std::uint32_t uniqueID);

    /// The server says where it holds the unit `uniqueID`: for the unit that it named for the player, the
    /// field takes the player there (when the field opens, before that); for the player that the field
    /// plays, it puts it there, so that the client's field falls in with the server's whatever it kept of
    /// an earlier match. False for any other unit, which is left to the server's other transforms.
    static bool PlacePlayer(std::uint32_t uniqueID, const Place& place);

    /// The unit `uniqueID`, made at `position` when the server names it for the first time; null for an id
    /// that is no unit, and for one beyond the count of a field that plays on its own.
    static Engine::Entity TakeUnit(std::uint32_t uniqueID, const Engine::Vector3& position);

private:
    static void ConnectToServer();
    /// Makes the player report its transforms and asks for the server's time, once the field is open and
    /// the connector is connected.
    static void ReportToServer();
    static void PrepareWorld();
    static void PrepareCamera();
    static void LoadJoystick();
    static void BakeAnimations();
    static void BornGround(Engine::EntityManager& entities);
    /// The minecarts' factory and the ore mine, on their cells once the grid is there.
    static void BornMine();
    static Engine::Entity BornUnit(Engine::EntityManager& entities, std::uint32_t uniqueID,
                                   const Engine::Vector3& position);
    static void ReleasePlayer(Engine::EntityManager& entities, Engine::Entity unit);
    /// Plays the unit from now on; with `place`, from where the server holds it, and reports its moves once
    /// the connection is up.
    static void Take(std::uint32_t uniqueID, const std::optional<Place>& place);
    static void Put(Engine::EntityManager& entities, Engine::Entity player, const Place& place);
    /// Makes the unit the one that the joystick steers and the camera follows.
    static void Steer(Engine::EntityManager& entities, Engine::Entity unit, std::uint32_t uniqueID);
    /// The connection is lost: the client plays no user until the server names its player again.
    static void LetGo();
};

} // namespace Orvane
