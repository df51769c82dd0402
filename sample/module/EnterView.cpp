/*
 * Binds the button's click to Enter when the view is set up; if the first node holds no button, it
 * logs an error and binds nothing.
 */
#include "sample/module/EnterView.h"

#include "engine/ui/Control.h"
#include "kernel/core/log/LogManager.h"
#include "sample/module/SampleField.h"

namespace Orvane
{

using namespace Engine;

void EnterView::InitUI(const IUIData* /*uiData*/)
{
    const Ref<Button> button = NodeAt<Button>(0);
    if (!button)
        return LogManager::Error("EnterView has no Enter button!");
    button->onClick.Add({this, &EnterView::Enter});
}

void EnterView::Enter()
{
    SampleField::Open();
    CloseUI();
}

} // namespace Orvane
