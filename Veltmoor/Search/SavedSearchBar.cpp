#include "Veltmoor/Search/SavedSearchBar.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Search/SavedSearchBarDelegate.h"
#include "Veltmoor/Search/SearchModelManager.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QTransform>

SavedSearchBar::SavedSearchBar(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setAccessibilityIdentifier(QStringLiteral("SavedSearchBar"));
    m_name = new platform::Label(QString(), this);
    m_name->setFont(Constants::Fonts::semiBoldFont(15));
    m_name->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    m_name->setTextAlignment(platform::TextAlignment::Center);
    m_subtext = new platform::Label(QString(), this);
    m_subtext->setFont(Constants::Fonts::regularFont(10));
    m_subtext->setTextColor(QColor(0x8a, 0x8c, 0x99));
    m_subtext->setTextAlignment(platform::TextAlignment::Center);
    m_chevron = new platform::Label(QStringLiteral("›"), this);
    m_chevron->setFont(Constants::Fonts::semiBoldFont(18));
    m_chevron->setTextColor(QColor(0xa8, 0xaa, 0xb7));
    m_chevron->setTextAlignment(platform::TextAlignment::Center);
    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized && reloadClosure)
            reloadClosure();
    });
    addGestureRecognizer(tap);
}

void SavedSearchBar::layoutSubviews()
{
    const QRectF area = bounds();
    const bool hasSubtext = !m_subtext->text().isEmpty();
    const double nameHeight = hasSubtext ? area.height() * 0.6 : area.height();
    m_name->setFrame(QRectF(0, 0, area.width() - 20, nameHeight));
    m_subtext->setFrame(QRectF(0, nameHeight - 4, area.width() - 20, area.height() - nameHeight));
    m_subtext->setHidden(!hasSubtext);
    m_chevron->setFrame(QRectF(area.width() - 20, 0, 20, area.height()));
}

void SavedSearchBar::animateChevronImage(bool animating)
{
    m_chevron->setTextColor(animating ? Constants::Colors::tradewindColor() : QColor(0xa8, 0xaa, 0xb7));
    setUserInteractionEnabled(!animating);
    searchInterfaceState
        = searchInterfaceState == SearchInterfaceState::open ? SearchInterfaceState::closed : SearchInterfaceState::open;
    m_chevronDown = animating;
    QTransform turn;
    if (animating)
        turn.rotate(90);
    platform::animate(0.3, [this, turn] { m_chevron->setTransform(turn); });
}

void SavedSearchBar::closeDidComplete()
{
    searchInterfaceState = SearchInterfaceState::closed;
    m_chevronDown = false;
    m_chevron->setTransform(QTransform());
}

void SavedSearchBar::searchDidBecomeDirty()
{
    SearchModelManager::sharedManager().currentSearchState = SearchState::dirty;
    m_subtext->setText(QStringLiteral("CHANGED"));
    layoutSubviews();
}

void SavedSearchBar::setSavedSearchNameTo(const QString& name)
{
    m_rawName = name;
    m_name->setText(name.toUpper());
    if (SearchModelManager::sharedManager().currentSearchState == SearchState::clean) {
        m_subtext->setText(QString());
        closeDidComplete();
    }
    layoutSubviews();
}

void SavedSearchBar::requestOpen()
{
    if (!delegate)
        return;
    if (DeviceReachability::isOnline())
        delegate->savedSearchBarShouldOpen();
    else
        delegate->savedSearchBarOpenDidFail();
}

void SavedSearchBar::requestClose()
{
    if (delegate)
        delegate->savedSearchBarShouldCloseWithPrompt();
}

QString SavedSearchBar::subtext() const
{
    return m_subtext->text();
}
