#include "VeltmoorUI/Cell/CollectionView/SegmentedControlCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/AmenityCollectionViewCell.h"

#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"


namespace {

// The nib of a yes/no collection item: the control alone, connected to the owner's outlet.
template<class Cell> void registerYesNoNib(const QString& name)
{
    platform::NibRegistry::shared().registerNib(name, [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        UnselectSegmentedControl* control = UnselectSegmentedControl::makeYesNo();
        content->addSubview(control);
        if (auto* cell = qobject_cast<Cell*>(owner))
            cell->segmentedControl = control;
        return content;
    });
}

} // namespace

void SegmentedControlCollectionViewCell::registerNib()
{
    registerYesNoNib<SegmentedControlCollectionViewCell>(QStringLiteral("SegmentedControlCollectionViewCell"));
}

SegmentedControlCollectionViewCell::SegmentedControlCollectionViewCell(QWidget* parent)
    : BaseReportCollectionViewCell(parent)
{
}

void SegmentedControlCollectionViewCell::awakeFromNib()
{
    BaseReportCollectionViewCell::awakeFromNib();
    UnselectSegmentedControl::placeInTitleBar(segmentedControl, titleView());
}

void SegmentedControlCollectionViewCell::setupSubview()
{
    BaseReportCollectionViewCell::setupSubview();
    UnselectSegmentedControl::prepare(segmentedControl, "SegmentedControlCollectionViewCell", this,
        [this](UnselectSegmentedControl* sender) { segmentedControlValueChanged(sender); });
}

void SegmentedControlCollectionViewCell::setUpAppearance(const QString& title, BoolState state)
{
    titleLabel()->setText(title);
    imageView()->setTintColor(UIColor::gray96());
    titleLabel()->setTextColor(UIColor::gray96());
    selectedSegmentIndex = segmentedControl->showAnswer(title, state);
}

void SegmentedControlCollectionViewCell::segmentedControlValueChanged(UnselectSegmentedControl* sender)
{
    const UnselectSegmentedControl::Answer answer = sender->takeTap(selectedSegmentIndex);
    selectedSegmentIndex = answer.index;
    if (selectClosure)
        selectClosure(answer.state);
}

// ---- Amenity cell

QColor AmenityCollectionViewCell::segmentControlGrayColor()
{
    return UIColor::lightGray205();
}

void AmenityCollectionViewCell::registerNib()
{
    registerYesNoNib<AmenityCollectionViewCell>(QStringLiteral("AmenityCollectionViewCell"));
}

AmenityCollectionViewCell::AmenityCollectionViewCell(QWidget* parent)
    : BaseReportCollectionViewCell(parent)
{
}

void AmenityCollectionViewCell::awakeFromNib()
{
    BaseReportCollectionViewCell::awakeFromNib();
    UnselectSegmentedControl::placeInTitleBar(segmentedControl, titleView());
}

void AmenityCollectionViewCell::setupSubview()
{
    BaseReportCollectionViewCell::setupSubview();
    UnselectSegmentedControl::prepare(segmentedControl, "AmenityCollectionViewCell", this,
        [this](UnselectSegmentedControl* sender) { segmentedControlValueChanged(sender); });
    // A click on the amenity's name answers as one on its check mark: the name is the larger target.
    titleLabel()->setUserInteractionEnabled(true);
    titleLabel()->addGestureRecognizer(new platform::TapGestureRecognizer([this](platform::GestureRecognizer& tap) {
        if (tap.state() != platform::GestureRecognizer::State::ended || !segmentedControl)
            return;
        segmentedControl->setSelectedSegmentIndex(0);
        segmentedControlValueChanged(segmentedControl);
    }));
}

void AmenityCollectionViewCell::setUpAppearance(AmenityType forAmenity, BoolState in)
{
    amenityType = forAmenity;
    titleLabel()->setText(forAmenity.toString());
    const std::optional<QImage> icon = forAmenity.image();
    imageView()->setImage(icon ? platform::View::templateImage(*icon, UIColor::gray96()) : QImage());
    imageView()->setTintColor(UIColor::gray96());
    titleLabel()->setTextColor(UIColor::gray96());
    selectedSegmentIndex = segmentedControl->showAnswer(forAmenity.toString(), in);
}

void AmenityCollectionViewCell::segmentedControlValueChanged(UnselectSegmentedControl* sender)
{
    const UnselectSegmentedControl::Answer answer = sender->takeTap(selectedSegmentIndex);
    selectedSegmentIndex = answer.index;
    if (amenityType && delegate)
        delegate->amenity(*amenityType, answer.state);
}
