#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

void SlideWithSelectionTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("SlideWithSelectionTableViewCell"), [](QObject* owner) -> QWidget* {
            auto* cell = qobject_cast<SlideWithSelectionTableViewCell*>(owner);
            return makeNib(cell, cell ? &cell->cellTitleLabel : nullptr);
        });
}

SlideWithSelectionTableViewCell::SlideWithSelectionTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

SlideWithSelectionTableViewCell::~SlideWithSelectionTableViewCell()
{
    if (m_requiredView && !m_requiredView->parentWidget())
        delete m_requiredView;
}

platform::View* SlideWithSelectionTableViewCell::requiredView()
{
    if (!m_requiredView) {
        m_requiredView = new platform::View;
        m_requiredView->setBackgroundColor(UIColor::red218());
        m_requiredView->setHidden(true);
    }
    return m_requiredView;
}

void SlideWithSelectionTableViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("SlideWithSelectionTableViewCell"));
    setupSubview();
}

void SlideWithSelectionTableViewCell::setupSubview()
{
    slideSelectionView->delegate = sliderDelegate();
    setupSlideSelectionView();
    setupListingSelectionView();
    platform::View* required = requiredView();
    contentView()->addSubview(required);
    anchors::pinEdge(required, Attribute::left, contentView());
    anchors::pinEdge(required, Attribute::top, contentView());
    anchors::pinEdge(required, Attribute::bottom, contentView());
    anchors::setSize(required, Attribute::width, 3);
}

void SlideWithSelectionTableViewCell::reloadData()
{
    listingSelectionView->reloadData();
}

void SlideWithSelectionTableViewCell::showRequiredView(bool show)
{
    requiredView()->setHidden(!show);
}

void SlideWithSelectionTableViewCell::setCellTitle(const QString& title, const QStringList& slide, int selected)
{
    cellTitleLabel->setText(title);
    setSlideSelectionTitles(slide);
    setSlideSelectionIndex(selected);
}
