/*
 * Hands out web views, from the factory if one is set and otherwise the plain base class, whose
 * methods here only record settings and answer at once.
 */
#include "engine/device/WebView.h"

#include "engine/base/Immortal.h"

namespace Orvane::Engine
{
namespace
{

struct State
{
    WebView::Factory factory;
};

} // namespace

std::unique_ptr<WebView> WebView::Create()
{
    // The factory is copied before it runs, so it may call SetFactory without destroying itself
    // midway.
    const Factory factory = Immortal<State>().factory;
    return factory ? factory() : std::make_unique<WebView>();
}

void WebView::SetFactory(Factory factory)
{
    Immortal<State>().factory = std::move(factory);
}

void WebView::SetScrollBars(bool horizontal, bool vertical)
{
    m_HorizontalScrollBar = horizontal;
    m_VerticalScrollBar = vertical;
}

void WebView::Load(std::string_view /*url*/)
{
    // The error is raised before Load returns, so handlers must be attached to the events
    // beforehand.
    events.loadingError.Raise(mc_Unavailable, "this device has no web view");
}

void WebView::Show(bool /*fade*/, float /*duration*/)
{
    m_Shown = true;
}

void WebView::Hide(bool /*fade*/, float /*duration*/)
{
    m_Shown = false;
}

// An override may keep the callback until the page answers.
void WebView::EvaluateJavaScript(std::string_view /*script*/,
                                 Action<std::string> result) // NOLINT(performance-unnecessary-value-param)
{
    if (result)
        result(std::string());
}

} // namespace Orvane::Engine
