#pragma once

#include "platform/ui/CollectionReusableView.h"

#include <functional>

namespace platform {
class Button;
class Label;
} // namespace platform

// A section header of the report wizard's collections: a bold title and, where the section offers
// it, an add button right after the title.
class HeaderCollectionReusableView : public platform::CollectionReusableView
{
    Q_OBJECT

public:
    explicit HeaderCollectionReusableView(QWidget* parent = nullptr);
    ~HeaderCollectionReusableView() override;

    platform::Label* label();
    platform::Button* button();
    std::function<void(platform::Button*)> buttonClosure;

    virtual void setupSubview();
    void showButton(bool show);
    void buttonTouched(platform::Button* sender);

private:
    platform::Label* m_label = nullptr;
    platform::Button* m_button = nullptr;
};
