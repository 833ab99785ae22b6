#pragma once

#include "platform/ui/CollectionReusableView.h"

namespace platform {
class Label;
}

// A bare section header with a title label, made on first use.
class TitleHeaderCollectionReusableView : public platform::CollectionReusableView
{
    Q_OBJECT

public:
    explicit TitleHeaderCollectionReusableView(QWidget* parent = nullptr);

    platform::Label* label();

private:
    platform::Label* m_label = nullptr;
};
