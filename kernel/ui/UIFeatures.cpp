#include "kernel/ui/UIFeatures.h"

#include "engine/scene/FrameTime.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/ImageUtils.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/ui/widgets/UIClickWidgets.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int ChooserPanel = 2;

} // namespace

UIColorElement::UIColorElement(Ref<Image> image) : m_Image(image)
{
    if (m_Image)
        m_Origin = m_Image->GetColor();
}

void UIColorElement::Change(const Color& color)
{
    if (m_Image)
        m_Image->SetColor(color);
}

void UIColorElement::Recover()
{
    if (m_Image)
        m_Image->SetColor(m_Origin);
}

void UIColorGroup::Add(std::shared_ptr<UIColorElement> element)
{
    if (element)
        m_Elements.push_back(std::move(element));
}

void UIColorGroup::Change()
{
    for (const auto& element : m_Elements)
        element->Change(m_Color);
}

void UIColorGroup::Recover()
{
    for (const auto& element : m_Elements)
        element->Recover();
}

void UIScrollView::OnCreate()
{
    if (m_Time == 0.0f)
        m_Time = 0.5f;
}

void UIScrollView::SetTime(float time)
{
    if (time > 0.0f)
        m_Time = time;
}

void UIScrollView::SetNumber(int number)
{
    m_Current = number;
    m_Real = number;
    m_Cumulative = 0.0f;
    RefreshData();
}

void UIScrollView::ResetNumber()
{
    SetNumber(0);
}

void UIScrollView::ScrollingNumber(int number)
{
    if (number < 0)
        return;
    m_Real = number;
    m_Cumulative = 0.0f;
}

void UIScrollView::OnUpdate()
{
    if (m_Current == m_Real)
        return;
    m_Cumulative += FrameTime::Delta();
    m_Current = Utils::IntLerp(m_Current, m_Real, m_Cumulative / m_Time);
    RefreshData();
}

void UIFeatureUtils::LoadChooseClickPoint(Action<Vector3> clickFunc)
{
    AddressManager::InstantiateAsync(
        AssetKey(std::string(mc_UIChooseClickPoint)),
        [clickFunc = std::move(clickFunc)](Ref<SceneObject> instance) {
            if (!instance)
                return LogManager::FormatError("UIFeatureUtils load choose click point ui( {0} ) failure!",
                                               mc_UIChooseClickPoint);

            if (const Ref<UIChooseClickPoint> chooser = instance->GetComponent<UIChooseClickPoint>())
                chooser->SetClickFunc(clickFunc);
            else
                LogManager::FormatError("UI {0}: lack of components<UIChooseClickPoint>!",
                                        mc_UIChooseClickPoint);
            UIManager::AttachUI(instance, ChooserPanel);
            instance->SetActive(true);
        });
}

void UIImageDataPrinter::OnCreate()
{
    if (m_Button)
        m_Button->onClick.Add({this, &UIImageDataPrinter::Print});
}

void UIImageDataPrinter::Print()
{
    if (m_RawImage && m_RawImage->GetTexture())
        ImageUtils::PrintPNG(m_RawImage->GetTexture());
}

} // namespace Orvane
