#include "Veltmoor/Search/SearchMenuView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "platform/ui/Button.h"

#include <algorithm>

namespace {
constexpr double menuWidth = 200;
constexpr double closeHeight = SearchMenuView::defaultHeight - 3 * SearchMenuView::entryHeight;
}

SearchMenuView::SearchMenuView(
    const QRectF& frame, ButtonClosure buttonClosure, CloseClosure closeButtonClosure, QWidget* parent)
    : platform::View(frame, parent)
{
    setAccessibilityIdentifier(QStringLiteral("SearchMenuView"));
    const QStringList titles { QStringLiteral("EDIT SEARCH"), QStringLiteral("SEARCH BY ADDRESS"),
        QStringLiteral("MY SAVED SEARCHES") };
    for (int index = 0; index < titles.size(); ++index) {
        auto* entry = new platform::Button(titles.at(index), platform::Button::Type::custom, this);
        entry->setAccessibilityIdentifier(titles.at(index));
        entry->setTitleFont(Constants::Fonts::semiBoldFont(13));
        entry->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
        entry->setBackgroundColor(Qt::white);
        entry->setFrame(QRectF(0, index * entryHeight, menuWidth, entryHeight - 1));
        entry->addTarget(
            platform::ControlEvent::touchUpInside,
            [entry, index, buttonClosure](platform::Control*) {
                if (buttonClosure)
                    buttonClosure(entry, index);
            },
            this);
        m_entries << entry;
    }
    m_close = new platform::Button(QStringLiteral("✕"), platform::Button::Type::custom, this);
    m_close->setAccessibilityIdentifier(QStringLiteral("closeSearchMenu"));
    m_close->setTitleColor(Qt::white);
    m_close->setBackgroundColor(Constants::Colors::tradewindColor());
    m_close->setFrame(QRectF(0, 3 * entryHeight, menuWidth, closeHeight));
    m_close->addTarget(
        platform::ControlEvent::touchUpInside,
        [this, closeButtonClosure](platform::Control*) {
            if (closeButtonClosure)
                closeButtonClosure(m_close);
        },
        this);
}

double SearchMenuView::defaultHeightLaidOut() const
{
    return m_close->frame().bottom();
}

QList<platform::View*> SearchMenuView::animationSubviews(bool show) const
{
    QList<platform::View*> views;
    for (platform::Button* entry : m_entries)
        views << entry;
    views << m_close;
    if (show)
        std::reverse(views.begin(), views.end());
    return views;
}
