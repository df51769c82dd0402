/*
 * Drives AgreementWebView through page loads and button clicks and checks what its panel shows and
 * stores. The fixture builds the panel from a template; one test puts a fake web view behind it
 * through the WebView factory, the other runs on the desktop's own. The fake finishes a load
 * inside the call, so results can be checked on the next line without stepping frames.
 */
#include "kernel/boot/agreement/Agreement.h"
#include "engine/device/Preferences.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// A web view that answers from a table of page titles and keeps a history.
class FakeWebView final : public WebView
{
public:
    // Static, because the factory makes the view inside the panel's set-up and a test has no
    // object to fill before that.
    static inline std::map<std::string, std::string> ms_Titles;
    static inline std::vector<std::string> ms_Loads;

    void Load(std::string_view url) override
    {
        ms_Loads.emplace_back(url);
        m_History.emplace_back(url);
        // Raised after the history has grown, since a handler that asks for the title gets the one
        // of the last history entry.
        events.pageFinished.Raise(200, std::string(url));
    }

    bool CanGoBack() const override { return m_History.size() > 1; }

    void GoBack() override
    {
        // Needs two entries or more, which is what CanGoBack reports; with one, back() would read
        // an empty vector.
        m_History.pop_back();
        events.pageFinished.Raise(200, m_History.back());
    }

    void EvaluateJavaScript(std::string_view, Action<std::string> result) override
    {
        // An address missing from the table yields an empty title.
        result(ms_Titles[m_History.back()]);
    }

private:
    std::vector<std::string> m_History;
};

class AgreementTest : public KernelTest
{
protected:
    AgreementTest()
    {
        // The component refers to its nodes by id, such as #header, while the helpers below search
        // by name, such as Header/Title, so the children carry both.
        m_Panel = Instantiate(Template(R"({"components": [{"$type": "AgreementWebView",
            "privacyUrl": "https://example.org/privacy", "headerNode": "#header", "headerTitle": "#title",
            "backButton": "#back", "acceptButton": "#accept", "rejectButton": "#reject", "webViewRect": "#view"}],
            "children": [{"name": "Header", "id": "header", "children": [
                             {"name": "Title", "id": "title", "components": [{"$type": "FillRect"}, {"$type": "TextLabel"}]},
                             {"name": "Back", "id": "back", "components": [{"$type": "FillRect"}, {"$type": "Button"}]}]},
                         {"name": "Accept", "id": "accept", "components": [{"$type": "FillRect"}, {"$type": "Button"}]},
                         {"name": "Reject", "id": "reject", "components": [{"$type": "FillRect"}, {"$type": "Button"}]},
                         {"name": "View", "id": "view", "components": [{"$type": "FillRect"}]}]})"));
        m_View = m_Panel->GetComponent<AgreementWebView>();
    }

    /// The device's own web view again, and a fresh history.
    ~AgreementTest() override
    {
        // The factory and the fake's tables outlive the fixture; left alone, they would leak into
        // the next test and upset its load count.
        WebView::SetFactory(nullptr);
        FakeWebView::ms_Titles.clear();
        FakeWebView::ms_Loads.clear();
    }

    bool Shown(std::string_view path) const
    {
        return m_Panel->GetTransform().Find(path)->Owner().IsActiveSelf();
    }
    std::string Title() const
    {
        return m_Panel->GetTransform().Find("Header/Title")->Owner().GetComponent<TextLabel>()->Text();
    }

    Ref<SceneObject> m_Panel;
    Ref<AgreementWebView> m_View;
};

TEST_F(AgreementTest, PagesAwayFromThePolicyShowTheHeaderAndBackReturnsThroughTheHistory)
{
    WebView::SetFactory([] { return std::make_unique<FakeWebView>(); });
    FakeWebView::ms_Titles = {{"https://example.org/terms", "Terms"}, {"https://cdn.example.org/x", ""}};
    m_View->SetUpWebView();
    m_View->LoadHomePage();
    EXPECT_TRUE(m_View->IsHomePage());
    EXPECT_TRUE(Shown("Accept"));
    EXPECT_FALSE(Shown("Header"));
    EXPECT_EQ(Title(), "隐私政策");

    // The title falls back in steps: the page's own, then the host when that is empty, then
    // "Loading..." when the address has no host either.
    const struct
    {
        const char* url;
        const char* title;
    } pages[] = {{"https://example.org/terms", "Terms"},
                 {"https://cdn.example.org/x", "cdn.example.org"},
                 {"not an address", "Loading..."}};
    for (const auto& [url, title] : pages)
    {
        m_View->GetWebView()->Load(url);
        EXPECT_FALSE(m_View->IsHomePage()) << url;
        EXPECT_FALSE(Shown("Accept")) << url;
        EXPECT_FALSE(Shown("Reject")) << url;
        EXPECT_TRUE(Shown("Header")) << url;
        EXPECT_EQ(Title(), title) << url;
    }

    // Home and three pages make four history entries, so three steps back leave just home.
    for (int back = 0; back < 3; ++back)
        m_View->OnBackClick();
    EXPECT_TRUE(m_View->IsHomePage());
    EXPECT_TRUE(Shown("Accept"));
    // With no history left, the click loads the policy again: home, three pages and home make five
    // loads, as going back adds none.
    m_View->OnBackClick();
    EXPECT_EQ(FakeWebView::ms_Loads.back(), "https://example.org/privacy");
    EXPECT_EQ(FakeWebView::ms_Loads.size(), 5u);
}

TEST_F(AgreementTest, DesktopWithoutAWebViewReportsTheErrorAndAcceptingStoresTheConsent)
{
    m_View->SetUpWebView();
    m_View->LoadHomePage();
    EXPECT_EQ(Title(), "隐私政策");
    m_View->GetWebView()->Load("https://example.org/privacy");
    EXPECT_EQ(Title(), "Error: -1");
    // One line for the home load, which kept the policy title, and one for the direct load, which
    // showed the code.
    EXPECT_EQ(m_Console.Count("AgreementWebView load page error: code=-1 msg="), 2);
    EXPECT_FALSE(m_View->GetWebView()->IsShown());

    m_View->OnAcceptClick();
    EXPECT_EQ(Preferences::GetString("PrivacyAgreement"), "Accept");
    EXPECT_FALSE(m_Panel->IsActiveSelf());
    EXPECT_EQ(m_View->GetWebView(), nullptr);
}

} // namespace
} // namespace Orvane::Tests
