#pragma once

#include "Veltmoor/Search/ButtonIndex.h"

#include "platform/ui/View.h"

#include <QList>

#include <functional>

namespace platform {
class Button;
} // namespace platform

// The search menu that drops from under the phone's bar: "EDIT SEARCH", "SEARCH BY ADDRESS",
// "MY SAVED SEARCHES" and a close button below them.
class SearchMenuView : public platform::View
{
    Q_OBJECT

public:
    // The menu's laid-out height: the bottom edge of its close button.
    static constexpr double defaultHeight = 212.0;
    static constexpr double entryHeight = 56.0;

    using ButtonClosure = std::function<void(platform::Button* button, int index)>;
    using CloseClosure = std::function<void(platform::Button* button)>;
    SearchMenuView(const QRectF& frame, ButtonClosure buttonClosure, CloseClosure closeButtonClosure,
        QWidget* parent = nullptr);

    // The bottom edge of the close button, as laid out.
    double defaultHeightLaidOut() const;
    // The entry buttons from the top and then the close button; reversed for an opening menu, whose
    // lowest view leaves first.
    QList<platform::View*> animationSubviews(bool show) const;
    platform::Button* button(ButtonIndex index) const { return m_entries.value(int(index)); }
    platform::Button* closeButton() const { return m_close; }

private:
    QList<platform::Button*> m_entries;
    platform::Button* m_close = nullptr;
};
