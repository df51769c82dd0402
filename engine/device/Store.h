#pragma once

#include "engine/base/Enum.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

/// A product of the platform's app store, as the store knows it.
struct StoreProduct
{
    std::string id;
    int type = 0; ///< Consumable 0, non-consumable 1, subscription 2.
    bool availableToPurchase = false;
    std::string transactionID; ///< Of the purchase that reported it; empty otherwise.
    std::string receipt;       ///< Of the purchase that reported it; empty otherwise.
};

enum class StoreFailure
{
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
ORVANE_ENUM(StoreFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable,
            SignatureInvalid, UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown)

enum class StoreInitializationFailure
{
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown,
};
ORVANE_ENUM(StoreInitializationFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown)

enum class PurchaseProcessing
{
    Complete,
    Pending, ///< The store keeps the purchase until it is confirmed.
};

class Store;

/// Hears what the store reports. Main thread only.
class StoreListener
{
public:
    virtual ~StoreListener() = default;

    virtual void OnInitialized(Store& controller) = 0;
    virtual void OnInitializeFailed(StoreInitializationFailure reason, const std::string& message) = 0;
    virtual PurchaseProcessing ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, StoreFailure reason,
                                  const std::string& message) = 0;
};

/// The platform's app store: set up with the products to sell, it buys them and reports each purchase to its
/// listener. Main thread only.
class Store
{
public:
    struct Definition
    {
        std::string id;
        int type = 0;
    };

    virtual ~Store() = default;

    /// A `StoreStandIn`, until the platform or a test sets another.
    static Store& Current();
    static void SetCurrent(std::shared_ptr<Store> store);

    /// Answers later through the listener's `OnInitialized` or `OnInitializeFailed`.
    virtual void Initialize(std::vector<Definition> products, std::weak_ptr<StoreListener> listener) = 0;
    virtual std::optional<StoreProduct> FindProduct(std::string_view id) const = 0;
    /// Answers later through `ProcessPurchase` or `OnPurchaseFailed`.
    virtual void InitiatePurchase(std::string_view id) = 0;
    /// Ends a pending purchase.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

/// Takes the place of a store where there is none. It records what it is asked and reports only what a test
/// makes it report; until then it is not set up and sells nothing.
class StoreStandIn final : public Store
{
public:
    void Initialize(std::vector<Definition> products, std::weak_ptr<StoreListener> listener) override;
    std::optional<StoreProduct> FindProduct(std::string_view id) const override;
    void InitiatePurchase(std::string_view id) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;

    /// Reports the set-up as done, with every product defined so far available.
    void ReportInitialized();
    /// Reports a purchase of the product; false when no listener heard it.
    bool ReportPurchase(std::string_view id, std::string_view transactionID, std::string_view receipt);
    bool ReportFailure(std::string_view id, StoreFailure reason, std::string_view message);

    const std::vector<Definition>& Definitions() const { return m_Definitions; }
    const std::vector<std::string>& PurchasesAsked() const { return m_PurchasesAsked; }
    const std::vector<std::string>& Confirmed() const { return m_Confirmed; }

private:
    std::shared_ptr<StoreListener> Listener() const { return m_Listener.lock(); }

    std::vector<Definition> m_Definitions;
    std::weak_ptr<StoreListener> m_Listener;
    bool m_Initialized = false;
    std::vector<std::string> m_PurchasesAsked;
    std::vector<std::string> m_Confirmed; ///< Transaction ids.
};

} // namespace Orvane::Engine
