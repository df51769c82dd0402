/*
 * Shared fixture for tests of health bars drawn as meshes. Setup builds on the entity drawing
 * fixture, creates the bar shader and fills a material table; a derived test then starts the bars
 * with InitializeBars, spawns units, changes their health and reads the result from the bar's
 * components or from the last frame's draw calls. Setup does not start the bars, so each test
 * decides when that happens.
 */
#pragma once

#include "engine/render/EntityMesh.h"
#include "engine/render/Picture.h"
#include "engine/render/Shader.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSystems.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/draw/bars/HealthBarEntityCreator.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "game/ground/IdentityComponents.h"
#include "tests/game/draw/DrawEntityTest.h"

namespace Orvane::Tests
{

/// Units with health, drawn as blue squares, and their mesh bars in the sample's bar shader as the 2D
/// materials 5 (the player's) and 6 (the others').
class MeshBarTest : public DrawEntityTest
{
protected:
    MeshBarTest() : DrawEntityTest(200) {}

    void SetUp() override
    {
        DrawEntityTest::SetUp();
        // The shader is created before the assistor's object is activated, because materials 5 and
        // 6 look it up by name and an unknown name gives no material.
        m_BarShader = Engine::Asset::Create<Engine::Shader>(
            "HealthBarMesh", Engine::Files::Read(SHADER_FOLDER "/HealthBarMesh.glsl"));
        const Engine::Ref<Engine::SceneObject> object = Engine::SceneObject::Create("Materials");
        // Inactive until the table is filled, so that activation finds all three elements.
        object->SetActive(false);
        const Engine::Ref<Material2DAssistor> assistor = object->AddComponent<Material2DAssistor>();
        assistor->m_Materials = {{.id = 1, .shaderName = std::string(Engine::Shader::mc_Sprite)},
                                 {.id = 5, .shaderName = "Orvane/HealthBarMesh"},
                                 {.id = 6, .shaderName = "Orvane/HealthBarMesh"}};
        object->SetActive(true);
        m_UnitLook->SetColor(Engine::Material::mc_MainColor, Engine::Color(0.2f, 0.3f, 0.9f));
    }

    void AddContent(TestTables& content) const override
    {
        // Four opaque orange pixels of four bytes each. Both paths get the same image, so a test
        // can't tell them apart by colour.
        const Engine::Picture picture{
            .width = 2,
            .height = 2,
            .pixels = {240, 150, 40, 255, 240, 150, 40, 255, 240, 150, 40, 255, 240, 150, 40, 255}};
        const std::vector<std::uint8_t> png = picture.EncodePng();
        content.Add("Pictures/Unit.png", std::string(png.begin(), png.end()));
        content.Add("Pictures/Other.png", std::string(png.begin(), png.end()));
    }

    void TearDown() override
    {
        // The bars go before the base fixture takes down what they were built on.
        HealthBarEntityCreator::Exit();
        DrawEntityTest::TearDown();
    }

    static void InitializeBars()
    {
        // Elite and general units share material 6 and the same key, so BarDraws(6) returns the
        // bars of both kinds together.
        HealthBarEntityCreator::Initialize({.playerMatID = 5,
                                            .generalMatID = 6,
                                            .eliteMatID = 6,
                                            .playerKey = {3, 1},
                                            .generalKey = {2, 1},
                                            .eliteKey = {2, 1}});
    }

    /// A unit square at `position` with full health of `limit`.
    Engine::Entity Unit(const Engine::Vector3& position, std::uint32_t uniqueID = 0, std::int32_t limit = 200)
    {
        Engine::EntityManager& entities = Entities();
        const Engine::Entity entity = entities.Create(UniqueIDComponent{uniqueID});
        BaseManager::Born(entities, entity);
        // The quaternion is the identity with w first, and the scale is 1, so the quad keeps its
        // own size.
        BaseManager::BornTransform(entities, entity, position, Engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                   1.0f);
        entities.Add(entity, Engine::EntityMesh{.mesh = &Engine::Mesh::Quad(), .material = m_UnitLook});
        HealthManager::Born(entities, entity, {.limit = limit, .barID = mc_BarRow, .barColor = 0xFF30C0FFu});
        return entity;
    }

    static void SetHealth(Engine::Entity entity, std::int32_t current, std::int32_t limit = 200)
    {
        // The component is read, changed and written back whole, which preserves its other fields.
        // The limit is overwritten too: for a unit born with a limit of 100, SetHealth(unit, 50)
        // gives 50 of 200, so pass the limit as well.
        HealthComponent health = Entities().Get<HealthComponent>(entity);
        health.current = current;
        health.limit = limit;
        Entities().Set(entity, health);
    }

    // Gives the bar's health value first and its show value second.
    static std::pair<float, float> BarValues(Engine::Entity bar)
    {
        return {Entities().Get<HPropertyHealthComponent>(bar).Value,
                Entities().Get<HPropertyShowComponent>(bar).Value};
    }

    /// The draws of the last frame in the material of a 2D material id.
    static std::vector<Engine::DrawCall> BarDraws(int materialID)
    {
        const Engine::Ref<Engine::Material> material = Material2DAssistor::GetMaterial(materialID);
        std::vector<Engine::DrawCall> draws;
        for (const Engine::DrawCall& draw : Engine::Graphics::LastDraws())
        {
            // Compares the material objects, not their shaders. Ids 5 and 6 use the same shader,
            // and a comparison by shader would mix their draws.
            if (draw.material == material)
                draws.push_back(draw);
        }
        return draws;
    }

    Engine::Ref<Engine::Shader> m_BarShader;
    // One material serves all units, so a change of its colour recolours every one of them. It is
    // created with the fixture object, before SetUp gives it the blue.
    Engine::Ref<Engine::Material> m_UnitLook =
        Engine::Asset::Create<Engine::Material>(Engine::Shader::Find(Engine::Shader::mc_Unlit));
};

} // namespace Orvane::Tests
