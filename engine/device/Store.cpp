#include "engine/device/Store.h"

#include "engine/base/Immortal.h"

#include <algorithm>

namespace Orvane::Engine
{
namespace
{

struct StoreState
{
    std::shared_ptr<Store> current;
};

} // namespace

Store& Store::Current()
{
    std::shared_ptr<Store>& current = Immortal<StoreState>().current;
    if (!current)
        current = std::make_shared<StoreStandIn>();
    return *current;
}

void Store::SetCurrent(std::shared_ptr<Store> store)
{
    Immortal<StoreState>().current = std::move(store);
}

void StoreStandIn::Initialize(std::vector<Definition> products, std::weak_ptr<StoreListener> listener)
{
    m_Definitions = std::move(products);
    m_Listener = std::move(listener);
    // Setting up again hides the products until ReportInitialized is called once more.
    m_Initialized = false;
}

std::optional<StoreProduct> StoreStandIn::FindProduct(std::string_view id) const
{
    if (!m_Initialized)
        return std::nullopt;
    const auto found = std::ranges::find(m_Definitions, id, &Definition::id);
    if (found == m_Definitions.end())
        return std::nullopt;
    return StoreProduct{.id = found->id, .type = found->type, .availableToPurchase = true};
}

void StoreStandIn::InitiatePurchase(std::string_view id)
{
    m_PurchasesAsked.emplace_back(id);
}

void StoreStandIn::ConfirmPendingPurchase(const StoreProduct& product)
{
    m_Confirmed.push_back(product.transactionID);
}

void StoreStandIn::ReportInitialized()
{
    m_Initialized = true;
    if (const auto listener = Listener())
        listener->OnInitialized(*this);
}

bool StoreStandIn::ReportPurchase(std::string_view id, std::string_view transactionID,
                                  std::string_view receipt)
{
    // The locked pointer keeps the listener alive until its callback has returned, even if its
    // owner lets go of it meanwhile.
    const auto listener = Listener();
    if (!listener)
        return false;
    // An id that is not defined, or one reported before set-up, still reaches the listener, as a
    // product with just its id and not available to purchase.
    StoreProduct product = FindProduct(id).value_or(StoreProduct{.id = std::string(id)});
    product.transactionID = transactionID;
    product.receipt = receipt;
    listener->ProcessPurchase(product);
    return true;
}

bool StoreStandIn::ReportFailure(std::string_view id, StoreFailure reason, std::string_view message)
{
    const auto listener = Listener();
    if (!listener)
        return false;
    listener->OnPurchaseFailed(FindProduct(id).value_or(StoreProduct{.id = std::string(id)}), reason,
                               std::string(message));
    return true;
}

} // namespace Orvane::Engine
