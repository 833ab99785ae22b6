#include "Veltmoor/Search/SavedSearchBar.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Search/SavedSearchBarDelegate.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

namespace {

const QString kNibName = QStringLiteral("SavedSearchBar");
constexpr double kChevronSide = 16;
constexpr double kChevronSpace = 24;

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

} // namespace

SavedSearchBar::SavedSearchBar(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , m_targetStatusText(CleanStateText)
    , m_targetStatusColor(Constants::Colors::blackColor())
{
    // The status line follows the search manager's saved state wherever that is set (a save from a sheet,
    // the charts, a search loaded), not only the calls that reach this bar.
    m_savedStateObserver = platform::NotificationCenter::defaultCenter().addObserver(
        SearchModelManager::savedStateDidChangeNotification, [this](const platform::Notification&) { followSavedState(); });
}

void SavedSearchBar::registerNib()
{
    platform::NibRegistry::shared().registerNib(kNibName, []() -> QWidget* {
        auto* bar = new SavedSearchBar;
        bar->setAccessibilityIdentifier(kNibName);
        auto* fill = new platform::View(bar);
        fill->setBackgroundColor(Qt::transparent);
        anchors::pinEdges(fill, bar);

        auto* name = new platform::Label(QStringLiteral("MY NEW SEARCH"), bar);
        name->setFont(UIFont::semiBoldFont(15));
        name->setTextColor(QColor(0x2b, 0x2d, 0x3a));
        name->setTextAlignment(platform::TextAlignment::Center);
        name->setLineBreakMode(platform::LineBreakMode::TruncateTail);
        anchors::pinEdge(name, Attribute::left, bar, kChevronSpace);
        anchors::pinEdge(name, Attribute::right, bar, -kChevronSpace);
        anchors::pinEdge(name, Attribute::top, bar, 2);
        anchors::matchSize(name, Attribute::height, bar, Attribute::height, 0.55);

        auto* status = new platform::Label(SavedSearchBar::CleanStateText, bar);
        status->setFont(UIFont::regularFont(10));
        status->setTextColor(Constants::Colors::blackColor());
        status->setTextAlignment(platform::TextAlignment::Center);
        anchors::pinEdge(status, Attribute::left, bar, kChevronSpace);
        anchors::pinEdge(status, Attribute::right, bar, -kChevronSpace);
        anchors::pin(status, Attribute::top, name, Attribute::bottom, -2);
        anchors::pinEdge(status, Attribute::bottom, bar, -2);

        auto* chevron = new platform::ImageView(UIImage::named(QStringLiteral("arrowDown")).value_or(QImage()), bar);
        chevron->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        chevron->setContentMode(platform::ContentMode::scaleAspectFit);
        chevron->setAccessibilityIdentifier(QStringLiteral("Saved Search Chevron"));
        anchors::setSize(chevron, QSizeF(kChevronSide, kChevronSide));
        anchors::pinEdge(chevron, Attribute::right, bar, -(kChevronSpace - kChevronSide) / 2);
        anchors::pinEdge(chevron, Attribute::centerY, bar);

        bar->backgroundFill = fill;
        bar->savedSearchName = name;
        // The search's name is what the screen under it shows.
        platform::Accessibility::setRole(name, platform::Accessibility::Role::header);
        bar->subtext = status;
        bar->chevronDownImgView = chevron;
        return bar;
    });
}

SavedSearchBar* SavedSearchBar::loadFromNib(const QRectF& frame)
{
    platform::NibRegistry& registry = platform::NibRegistry::shared();
    if (!registry.contains(kNibName))
        registerNib();
    auto* bar = registry.make<SavedSearchBar>(kNibName);
    if (!bar)
        qFatal("The nib SavedSearchBar does not hold a SavedSearchBar first");
    bar->setFrame(frame);
    bar->searchInterfaceState = SearchInterfaceState::closed;
    bar->chevronDownImgView->setTintColor(UIColor::darkBlue70());
    auto* tap = new platform::TapGestureRecognizer([bar](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            bar->shouldToggleState();
    });
    bar->addGestureRecognizer(tap);
    return bar;
}

void SavedSearchBar::shouldToggleState()
{
    if (reloadClosure)
        reloadClosure();
}

void SavedSearchBar::updateImageView(const QImage& image)
{
    QPointer<platform::ImageView> chevron = chevronDownImgView;
    platform::animate(0.3, [chevron, image] {
        if (!chevron)
            return;
        chevron->setAlpha(0);
        chevron->setImage(QImage());
        platform::animate(0.3, [chevron, image] {
            if (!chevron)
                return;
            chevron->setAlpha(1);
            chevron->setImage(image);
        });
    });
}

void SavedSearchBar::animateChevronImage(bool animating)
{
    chevronDownImgView->setTintColor(UIColor::darkBlue70());
    setUserInteractionEnabled(!animating);
    searchInterfaceState.toggle();
    // Hosts call this with true as the menu starts to drop and again as it starts to fold: half a turn
    // each time leaves the chevron up while the menu shows.
    if (animating)
        UIViewExtension::rotateViewDown(chevronDownImgView);
}

void SavedSearchBar::requestClose()
{
    if (SavedSearchBarDelegate* host = delegate.get())
        host->savedSearchBarShouldCloseWithPrompt();
}

void SavedSearchBar::closeDidComplete()
{
    searchInterfaceState = SearchInterfaceState::closed;
    endSearchInterfaceState();
}

void SavedSearchBar::open()
{
    SavedSearchBarDelegate* host = delegate.get();
    if (!host)
        return;
    // A fresh reading, not the last notification heard: the form must not open on a stale "online".
    using Status = platform::Reachability::Status;
    const Status status = platform::Reachability::shared().status();
    if (status == Status::Offline || status == Status::Unknown) {
        // Nothing was asked of the service.
        host->savedSearchBarOpenDidFail(Constants::noAnswer());
        return;
    }
    QPointer<SavedSearchBar> self(this);
    host->savedSearchBarShouldOpen([self](bool opened, const platform::Error& failure) {
        if (!self)
            return;
        if (opened) {
            self->searchInterfaceState = SearchInterfaceState::open;
            self->beginSearchInterfaceState();
        } else if (SavedSearchBarDelegate* host = self->delegate.get()) {
            host->savedSearchBarOpenDidFail(failure);
        }
    });
}

void SavedSearchBar::layoutSubviews()
{
    platform::View::layoutSubviews();
    fitName();
}

void SavedSearchBar::fitName()
{
    // The bar between the account and save buttons is short, and a name cut there is read nowhere else on
    // the screen: a long one gets smaller, then a second line, before anything of it is cut.
    platform::Label* name = savedSearchName;
    if (!name || name->bounds().width() <= 0)
        return;
    constexpr double nameSize = 15;
    constexpr double smallest = 0.6;
    const QSizeF box = name->bounds().size();
    const QString text = name->text();
    auto measured = [&](double scale, int lines, bool shrink) {
        platform::TextAttributes attributes;
        attributes.font = UIFont::semiBoldFont(nameSize * scale);
        return platform::Label::fit(platform::AttributedString(text, attributes),
            QSizeF(box.width(), lines == 1 ? box.height() : 0), lines, name->lineBreakMode(), shrink, smallest);
    };
    // Worked out on the text alone and then set where it differs: this runs in the bar's layout, and each
    // setting of the name's font or lines asks the bar for another layout, which came back here for ever.
    double scale = 1;
    int lines = 1;
    bool shrink = true;
    if (measured(1, 1, true).truncated) {
        lines = 2;
        shrink = false;
        // Two lines at the largest size that lets both stand in the name's height.
        for (const double each : { smallest, 0.55, 0.5 }) {
            scale = each;
            if (measured(each, 2, false).size.height() <= box.height() + 0.5)
                break;
        }
    }
    const QFont font = UIFont::semiBoldFont(nameSize * scale);
    if (name->font() != font)
        name->setFont(font);
    if (name->numberOfLines() != lines)
        name->setNumberOfLines(lines);
    if (name->adjustsFontSizeToFitWidth() != shrink)
        name->setAdjustsFontSizeToFitWidth(shrink);
    if (name->minimumScaleFactor() != smallest)
        name->setMinimumScaleFactor(smallest);
}

void SavedSearchBar::setSavedSearchNameTo(const QString& name)
{
    m_rawName = name;
    savedSearchName->setText(name.toUpper());
    fitName();
    if (SearchModelManager::sharedManager().currentSearchState == SearchState::clean)
        endSearchInterfaceState();
}

void SavedSearchBar::setSubtextTo(const QString& text)
{
    m_targetStatusText = text.toUpper();
    subtext->setText(text.toUpper());
}

void SavedSearchBar::beginSearchInterfaceState()
{
    if (!DeviceManager::sharedInstance().iPhone())
        return;
    transitionStatus(SearchInterfaceStateText, Constants::Colors::searchTableViewControllerSelectedColor());
}

void SavedSearchBar::searchDidBecomeDirty()
{
    SearchModelManager& manager = SearchModelManager::sharedManager();
    // A change of the charts alone counts as a change of the search, which SAVE then stores.
    if (const std::shared_ptr<SearchModel> search = manager.currentSearch())
        search->setIsModified(true);
    // Heard by followSavedState(), which says so on the status line.
    manager.currentSearchState = SearchState::dirty;
}

void SavedSearchBar::followSavedState()
{
    if (!subtext)
        return;
    if (SearchModelManager::sharedManager().currentSearchState == SearchState::dirty) {
        showDirty();
        return;
    }
    // Saved. On the phone the open form's line stands until the form closes (endSearchInterfaceState).
    if (searchInterfaceState == SearchInterfaceState::open && DeviceManager::sharedInstance().iPhone())
        return;
    if (m_targetStatusText != CleanStateText || m_targetStatusColor != Constants::Colors::blackColor())
        transitionStatus(CleanStateText, Constants::Colors::blackColor());
}

void SavedSearchBar::showDirty()
{
    const QString shown = m_targetStatusText;
    if (shown == DirtyStateText || shown == SearchInterfaceStateText)
        return;
    QString text;
    switch (searchInterfaceState) {
    case SearchInterfaceState::open:
        text = SearchInterfaceStateText;
        break;
    case SearchInterfaceState::closed:
        text = DirtyStateText;
        break;
    case SearchInterfaceState::none:
        break;
    }
    transitionStatus(text, Constants::Colors::amenityNo());
}

void SavedSearchBar::endSearchInterfaceState()
{
    if (SearchModelManager::sharedManager().currentSearchState == SearchState::clean)
        transitionStatus(CleanStateText, Constants::Colors::blackColor());
    else
        transitionStatus(DirtyStateText, Constants::Colors::amenityNo());
}

QString SavedSearchBar::statusText() const
{
    return subtext ? subtext->text() : QString();
}

QColor SavedSearchBar::statusColor() const
{
    return subtext ? subtext->textColor() : QColor();
}

void SavedSearchBar::transitionStatus(const QString& text, const QColor& color)
{
    m_targetStatusText = text;
    m_targetStatusColor = color;
    QPointer<platform::Label> label = subtext;
    platform::animate(
        statusFadeSeconds,
        [label] {
            if (label)
                label->setAlpha(0);
        },
        // Whether the fade ran to its end or was cut short, the new text goes in and fades back.
        [label, text, color](bool) {
            if (!label)
                return;
            label->setText(text);
            platform::animate(statusFadeSeconds, [label, color] {
                if (!label)
                    return;
                label->setAlpha(1);
                label->setTextColor(color);
            });
        });
}
