#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/View.h"

#include <QString>

class BaseView;

// Supplies the prefix a selection view puts before the accessibility identifiers of its elements.
class BaseViewDelegate : public platform::Delegate
{
public:
    virtual ~BaseViewDelegate() = default;
    virtual QString accessibilityPrefixTitle(BaseView* view) = 0;
};

// The base of the kit's selection views; it adds nothing of its own but the delegate.
class BaseView : public platform::View
{
    Q_OBJECT

public:
    // Side padding the multi-selection and slide cells give the selection lists they embed.
    static constexpr double collectionViewSidePadding = 24;

    explicit BaseView(QWidget* parent = nullptr);
    explicit BaseView(const QRectF& frame, QWidget* parent = nullptr);

    // Held without ownership.
    platform::DelegateRef<BaseViewDelegate> baseDelegate;

    // The delegate's prefix, or the empty text without a delegate.
    QString accessibilityPrefix();
};
