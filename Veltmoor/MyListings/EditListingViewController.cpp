/*
 * Shows one listing in a view built in code. loadView() creates the image and labels,
 * viewDidLayoutSubviews() places them, and fillContent() copies the listing's texts and photo into
 * them each time the screen is about to appear. The opener therefore has to set listing before
 * that moment. The bar button closes the screen through dismiss().
 */
#include "Veltmoor/MyListings/EditListingViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Accessibility.h"

#include <QIcon>
#include <QPixmap>

EditListingViewController::EditListingViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

// The image and labels get root as their parent, and the members only watch them: a QPointer turns
// null when its object is destroyed, which fillContent() relies on.
void EditListingViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    m_image = new platform::ImageView(UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()), root);
    // Filling keeps the photo's proportions and lets it run past the frame, so clipping is needed
    // to keep it off the labels.
    m_image->setContentMode(platform::ContentMode::scaleAspectFill);
    m_image->setClipsToBounds(true);
    m_addressLabel = new platform::Label(root);
    m_addressLabel->setFont(UIFont::regularFont(20));
    m_neighborhoodLabel = new platform::Label(root);
    m_neighborhoodLabel->setFont(UIFont::regularFont(15));
    m_neighborhoodLabel->setTextColor(QColor(0x77, 0x77, 0x77));
    m_priceLabel = new platform::Label(root);
    m_priceLabel->setFont(UIFont::boldFont(18));
    setView(root);
}

void EditListingViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    configureNavBar();
}

void EditListingViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // Filled here and not in viewDidLoad(), so that changes made to the listing while the screen
    // was away show on its return.
    fillContent();
}

void EditListingViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    if (!view())
        return;
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInset().top;
    // The 120 kept below the image hold the texts, which end 98 below it (12 + 60 + 26). With a
    // height of 800 and a top inset of 20 the image is 660 high, the texts start at 692 and the
    // price ends at 778. A very low view gets an image of height 0, never a negative one.
    const double imageHeight = std::max(0.0, bounds.height() - top - 120);
    m_image->setFrame(QRectF(0, top, bounds.width(), imageHeight));
    const double textTop = top + imageHeight + 12;
    m_addressLabel->setFrame(QRectF(20, textTop, bounds.width() - 40, 28));
    m_neighborhoodLabel->setFrame(QRectF(20, textTop + 32, bounds.width() - 40, 22));
    m_priceLabel->setFrame(QRectF(20, textTop + 60, bounds.width() - 40, 26));
}

void EditListingViewController::fillContent()
{
    // Without a listing, or before the labels exist, whatever is shown stays as it is.
    if (!listing || !m_addressLabel)
        return;
    UILabelExtension::setSuperscriptedText(m_addressLabel, listing->address.value_or(QString()).toUpper());
    m_neighborhoodLabel->setText(listing->neighborhood.value_or(QString()).toUpper());
    UILabelExtension::setScaledText(m_priceLabel, listing->withPricePeriod(FullCurrencyFormatter().string(listing->price).value_or(QString())));
    const QImage placeholder = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    // The placeholder is set explicitly when there is no photo address; otherwise the picture of
    // an earlier fill would remain.
    if (listing->mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(m_image, *listing->mainImgURL, placeholder);
    else
        m_image->setImage(placeholder);
}

void EditListingViewController::configureNavBar()
{
    // The button's action holds a guarded pointer, so a press arriving after the controller is
    // destroyed does nothing.
    QPointer<EditListingViewController> self(this);
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->dismiss();
        },
        this));
    platform::Accessibility::setName(navigationItem()->leftBarButtonItem(), QStringLiteral("Close"));
    navigationItem()->setTitle(QStringLiteral("Edit Listing").toUpper());
}

// Reached from the close button and from cancel(); the sender is not used.
void EditListingViewController::dismiss(QObject*)
{
    if (DeviceManager::sharedInstance().iPhone())
        return;
    NavigationManager::sharedInstance().didDismissModal();
}
