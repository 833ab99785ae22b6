#pragma once

#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"

#include <functional>

// A bubble that behaves as one button: once it woke, a clear button covering the whole bubble (and
// following its size) reports every touch, and the bubble's own small button takes none.
class TagButtonView : public TagView
{
    Q_OBJECT

public:
    using TagView::TagView;

    std::function<void(platform::Button*)> buttonTouched;
    // Made on first use, over the bubble.
    platform::Button* tagButton();

    void awakeFromNib() override;
    void tagButtonTouched(platform::Button* sender);

private:
    platform::Button* m_tagButton = nullptr;
};
