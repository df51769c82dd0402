/*
 * Follows permission requests from the first question to the remembered refusal, with a scripted
 * user in place of the platform. Requests run as routines on a PermissionManager, so a test starts
 * one, steps frames, answers through ScriptedPermissions and steps again until the routine ends.
 * Results are read from the views on screen, the list of platform requests, the close event and
 * the archive file. Unregistering PermissionDatabase makes the next access load that file anew,
 * which stands for a restart.
 */
#include "kernel/services/PermissionManager.h"

#include "engine/device/Permissions.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/services/PermissionDatabase.h"
#include "kernel/services/UIPermissionViews.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char Camera[] = "android.permission.CAMERA";

/// A user who answers when the test says so.
class ScriptedPermissions final : public Permissions
{
public:
    bool IsGranted(std::string_view permission) override { return granted.contains(std::string(permission)); }

    // Records the request and keeps its callback until Answer is called. A second request before
    // that replaces the callback of the first.
    void Request(std::string_view permission, Answered answered) override
    {
        requests.emplace_back(permission);
        m_Answer = std::move(answered);
    }

    void Answer(Permissions::Answer answer)
    {
        ASSERT_TRUE(m_Answer);
        // The stored callback is emptied before it runs, so one request can be answered only once,
        // and a new request made from inside the callback is not wiped out.
        std::exchange(m_Answer, nullptr)(answer);
    }

    std::set<std::string> granted;
    std::vector<std::string> requests;

private:
    Answered m_Answer;
};

// Builds a view with just the two labels that Shown reads. The type name is both the object's name
// and its component's "$type".
std::string View(std::string_view type)
{
    return fmt::format(R"({{"name": "{0}", "components": [{{"$type": "{0}", "title": "#title",
        "description": "#description"}}],
        "children": [{{"name": "Title", "id": "title", "components": [{{"$type": "TextLabel"}}]}},
                     {{"name": "Description", "id": "description", "components": [{{"$type": "TextLabel"}}]}}]}})",
                       type);
}

class PermissionTest : public KernelTest
{
protected:
    // The configuration has texts for the camera alone, which the test of a permission without
    // texts relies on. The scripted user is set before the manager exists, so no request reaches
    // the real platform.
    void SetUp() override
    {
        TestContent()
            .Add("SO/PermissionSOConfig.asset", R"({"$type": "PermissionSOConfig", "datas": [
                     {"id": 1, "titleCamera": "Camera", "descCamera": "For your photos"}]})")
            .AddResource("UI/UIPermissionTips.prefab", View("UIPermissionTips"))
            .AddResource("UI/UIPermissionSettings.prefab", View("UIPermissionSettings"))
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(Events::SystemEvent::ClosePermissionUI,
                                          Action<>([this] { ++m_Closed; }));
        Permissions::SetCurrent(m_User);
        m_Manager = SceneObject::Create("PermissionManager")->AddComponent<PermissionManager>();
    }

    void TearDown() override
    {
        // The current permissions are global, so the scripted user is taken out before the next
        // test.
        Permissions::SetCurrent(nullptr);
        KernelTest::TearDown();
    }

    /// Starts a request and runs frames while it waits, at most `seconds` of them.
    RoutineHandle Request(double seconds = 0.5)
    {
        RoutineHandle request = m_Manager->StartRoutine(PermissionManager::RequestPermission(Camera));
        // The default of 0.5 seconds makes five frames of 0.1. The routine may still be waiting
        // when the handle is returned; the caller checks IsDone.
        StepFrames(static_cast<int>(seconds / 0.1), 0.1);
        return request;
    }

    /// The title and the text of the view of that type that is up.
    template <class View>
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> texts;
        for (const Ref<View>& view : SceneObject::FindComponents<View>())
        {
            // The search may also return views of a derived type. Comparing the dynamic type keeps
            // just those of exactly the type asked for.
            if (typeid(*view) != typeid(View))
                continue;
            for (const char* label : {"Title", "Description"})
                texts.push_back(
                    view->GetTransform().Find(label)->Owner().template GetComponent<TextLabel>()->Text());
        }
        return texts;
    }

    std::string Archive() const
    {
        // Reads the file and not the database, so a test sees what has really been saved.
        return FileUtils::LoadFileText(SystemConfig::CacheFolder() + "PermissionArchive.txt");
    }

    std::shared_ptr<ScriptedPermissions> m_User = std::make_shared<ScriptedPermissions>();
    Ref<PermissionManager> m_Manager;
    int m_Closed = 0;
};

TEST_F(PermissionTest, RefusalIsRememberedAndTheNextRequestLeadsToTheSettings)
{
    const RoutineHandle first = Request();
    EXPECT_THAT(Shown<UIPermissionTips>(), ElementsAre("Camera", "For your photos"));
    EXPECT_THAT(m_User->requests, ElementsAre(Camera));
    EXPECT_TRUE(PermissionManager::Waiting());
    EXPECT_FALSE(first.IsDone());

    // The close event and the saved refusal are there as soon as the answer returns. The tips and
    // the routine need the 12 * 0.1 = 1.2 seconds stepped below to finish.
    m_User->Answer(Permissions::Answer::DeniedForever);
    EXPECT_EQ(m_Closed, 1);
    EXPECT_EQ(Archive(), "android.permission.CAMERA\n");
    StepFrames(12, 0.1);
    EXPECT_TRUE(first.IsDone());
    EXPECT_THAT(Shown<UIPermissionTips>(), IsEmpty());

    // As after a restart: the refusal comes from the file.
    CoreDatabase::Unregister<PermissionDatabase>();
    // The remembered refusal leads to the settings view. The list of requests still has its one
    // entry, so the platform was not asked again, and the routine ends without an answer.
    const RoutineHandle second = Request();
    EXPECT_THAT(Shown<UIPermissionSettings>(), ElementsAre("Camera", "For your photos"));
    EXPECT_THAT(m_User->requests, ElementsAre(Camera));
    EXPECT_TRUE(second.IsDone());
    EXPECT_TRUE(PermissionManager::IsPermissionDenied(Camera));

    // The permission is now granted outside the request. One frame is enough to finish without
    // asking, and the old refusal is removed from the file. The database is dropped once more so
    // that the last check reads the file and not memory.
    m_User->granted.insert(Camera);
    const RoutineHandle third = Request(0.1);
    EXPECT_TRUE(third.IsDone());
    EXPECT_THAT(m_User->requests, ElementsAre(Camera));
    EXPECT_EQ(Archive(), "");
    CoreDatabase::Unregister<PermissionDatabase>();
    EXPECT_FALSE(CoreDatabase::Get<PermissionDatabase>().ContainsPermission(Camera));
}

TEST_F(PermissionTest, GrantedAnswerClosesTheTipsAndRemembersNothing)
{
    const RoutineHandle request = Request();
    m_User->Answer(Permissions::Answer::Granted);
    StepFrames(12, 0.1);
    EXPECT_TRUE(request.IsDone());
    EXPECT_THAT(Shown<UIPermissionTips>(), IsEmpty());
    EXPECT_EQ(m_Closed, 1);
    EXPECT_FALSE(PermissionManager::IsPermissionDenied(Camera));
    // An empty name counts as denied, although nothing was remembered.
    EXPECT_TRUE(PermissionManager::IsPermissionDenied(""));
}

TEST_F(PermissionTest, PermissionWithoutTextsIsStillAskedForWithoutAView)
{
    m_Manager->StartRoutine(PermissionManager::RequestPermission("android.permission.BODY_SENSORS"));
    StepFrames(2, 0.1);
    EXPECT_THAT(m_User->requests, ElementsAre("android.permission.BODY_SENSORS"));
    EXPECT_TRUE(SceneObject::FindComponents<UIPermissionTips>().empty());
    m_User->Answer(Permissions::Answer::Denied);
}

TEST_F(PermissionTest, ArchiveKeepsTrimmedNamesAndCheckWaitsForTheGrant)
{
    // Blank lines are skipped and the spaces around names cut, so five lines of text become "a.b"
    // and "c". The file is written before the database is first used here.
    FileUtils::SaveText(SystemConfig::CacheFolder() + "PermissionArchive.txt", "\n  a.b \n\n c\n");
    std::vector<std::string> names;
    CoreDatabase::Get<PermissionDatabase>().GetData().ForEach(
        [&names](const std::string& n) { names.push_back(n); });
    EXPECT_THAT(names, ElementsAre("a.b", "c"));

    std::vector<bool> answers;
    const auto record = [&answers](bool granted) { answers.push_back(granted); };
    // With no waiting time the check answers false. The other one waits up to 1 second: the grant
    // comes after 3 * 0.25 = 0.75 seconds, so it answers true within the next two frames.
    m_Manager->StartRoutine(PermissionManager::CheckPermission(Camera, 0.0f, record));
    m_Manager->StartRoutine(PermissionManager::CheckPermission(Camera, 1.0f, record));
    StepFrames(3, 0.25);
    m_User->granted.insert(Camera);
    StepFrames(2, 0.25);
    EXPECT_THAT(answers, ElementsAre(false, true));
}

} // namespace
} // namespace Orvane::Tests
