// The report rows' title bar, the yes/no control and rows, the amenity cell, and the listing info
// lines.
#include "VeltmoorUI/Cell/CollectionView/AmenityCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SegmentedControlCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"
#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

#include "KitTestSupport.h"
#include "SearchViewsTestSupport.h"

#include <QTest>

using kittest::tapSegment;

namespace {

class ReportCells : public kittest::KitTest
{
};

// A yes/no row as the report form's table makes it: registered by class, dequeued awake.
struct YesNoTable : platform::TableViewDataSource
{
    platform::TableView table { QRectF(0, 0, 375, 200) };
    YesNoTable()
    {
        UITableViewExtension::registerCell<SegmentedControlTableViewCell>(&table);
        table.setDataSource(this);
    }
    int numberOfRows(platform::TableView*, int) override { return 1; }
    platform::TableViewCell* cellForRow(platform::TableView* view, const platform::IndexPath& path) override
    {
        return UITableViewExtension::dequeueReusableCell<SegmentedControlTableViewCell>(view, path);
    }
    SegmentedControlTableViewCell* row()
    {
        table.reloadData();
        table.layoutIfNeeded();
        return dynamic_cast<SegmentedControlTableViewCell*>(table.cellForRow(platform::IndexPath(0, 0)));
    }
};

struct AmenityRecorder : AmenityCollectionViewCellDelegate
{
    QList<std::pair<AmenityType, BoolState>> changes;
    void amenity(AmenityType amenity, BoolState state) override { changes << std::make_pair(amenity, state); }
};

std::unique_ptr<AmenityCollectionViewCell> awokenAmenityCell()
{
    auto cell = std::make_unique<AmenityCollectionViewCell>();
    cell->setFrame(QRectF(0, 0, 335, 52));
    cell->awakeFromNib();
    cell->layoutIfNeeded();
    return cell;
}

} // namespace

TEST_F(ReportCells, TitleBarMarksRequiredRowsAndMovesTheTitleForTheIcon)
{
    YesNoTable table;
    SegmentedControlTableViewCell* row = table.row();
    ASSERT_NE(row, nullptr);
    row->layoutIfNeeded();
    row->titleView()->layoutIfNeeded();
    EXPECT_TRUE(row->requiredView()->isHiddenView());
    EXPECT_TRUE(row->imgView()->isHiddenView());
    EXPECT_EQ(row->titleLabel()->frame().left(), 20);
    EXPECT_EQ(row->titleLabel()->frame().height(), 52);
    EXPECT_EQ(row->titleLabel()->font().pointSizeF(), UIFont::semiBoldFont(13).pointSizeF());
    row->showRequiredView(true);
    EXPECT_FALSE(row->requiredView()->isHiddenView());
    EXPECT_EQ(row->requiredView()->frame(), QRectF(0, 0, 3, 52));
    EXPECT_EQ(row->requiredView()->backgroundColor(), UIColor::red218());
    row->hideImageView(false);
    row->titleView()->layoutIfNeeded();
    EXPECT_EQ(row->titleLabel()->frame().left(), 62);
    EXPECT_EQ(row->imgView()->frame(), QRectF(20, 10, 32, 32));
    EXPECT_EQ(row->titleView()->frame(), QRectF(0, 0, 375, 52));
}

TEST_F(ReportCells, ACellMadeInCodeHasNoTitleBar)
{
    SegmentedControlTableViewCell row;
    row.setTitle(QStringLiteral("Doorman"));
    row.showRequiredView(true);
    EXPECT_EQ(row.titleLabel()->text(), QStringLiteral("Doorman"));
    EXPECT_EQ(row.titleView()->parentWidget(), nullptr);
    EXPECT_EQ(row.segmentedControl, nullptr);
}

TEST_F(ReportCells, TappingTheChosenAnswerAgainClearsIt)
{
    YesNoTable table;
    SegmentedControlTableViewCell* row = table.row();
    ASSERT_NE(row, nullptr);
    QList<BoolState> answers;
    row->selectClosure = [&answers](BoolState state) { answers << state; };
    row->setUpAppearance(QStringLiteral("Pets"), BoolState::ignore);
    UnselectSegmentedControl* control = row->segmentedControl;
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
    EXPECT_EQ(control->subviewAccessibilityLabel(0), QStringLiteral("Pets-cross"));
    EXPECT_EQ(control->subviewAccessibilityLabel(1), QStringLiteral("Pets-checkmark"));
    EXPECT_TRUE(answers.isEmpty());

    tapSegment(control, 0);
    EXPECT_EQ(control->subviewAccessibilityLabel(1), QStringLiteral("Pets-checkmark-SELECTED"));
    EXPECT_EQ(control->subviewTintColor(1), UIColor::tradewindLight());
    tapSegment(control, 0);
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
    EXPECT_EQ(control->subviewTintColor(0), UIColor::lightGray205());
    EXPECT_EQ(control->subviewTintColor(1), UIColor::lightGray205());
    EXPECT_EQ(row->selectedSegmentIndex, -1);

    tapSegment(control, 0);
    tapSegment(control, 1);
    EXPECT_EQ(control->subviewTintColor(0), UIColor::redAmenityCross());
    EXPECT_EQ(control->subviewAccessibilityLabel(0), QStringLiteral("Pets-cross-DESELECTED"));
    EXPECT_EQ(control->subviewAccessibilityLabel(1), QStringLiteral("Pets-checkmark"));
    EXPECT_EQ(answers, (QList<BoolState> { BoolState::yes, BoolState::ignore, BoolState::yes, BoolState::no }));
}

TEST_F(ReportCells, ATouchEndingOutsideTheControlClearsNothing)
{
    YesNoTable table;
    SegmentedControlTableViewCell* row = table.row();
    ASSERT_NE(row, nullptr);
    QList<BoolState> answers;
    row->selectClosure = [&answers](BoolState state) { answers << state; };
    row->setUpAppearance(QStringLiteral("Gym"), BoolState::yes);
    UnselectSegmentedControl* control = row->segmentedControl;
    const QPoint inside = control->segmentRect(0).center().toPoint();
    QTest::mousePress(control, Qt::LeftButton, {}, inside);
    QMouseEvent move(QEvent::MouseMove, QPointF(inside.x(), 200), control->mapToGlobal(QPointF(inside.x(), 200)),
        Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(control, &move);
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(inside.x(), 200));
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(row->selectedSegmentIndex, 0);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
}

TEST_F(ReportCells, EmptyTitleLabelsTheSegmentsAlone)
{
    UnselectSegmentedControl* control = UnselectSegmentedControl::makeYesNo();
    std::unique_ptr<UnselectSegmentedControl> owned(control);
    control->showAnswer(QString(), BoolState::no);
    EXPECT_EQ(control->subviewAccessibilityLabel(0), QStringLiteral("-cross-DESELECTED"));
    EXPECT_EQ(control->subviewAccessibilityLabel(1), QStringLiteral("-checkmark"));
    EXPECT_EQ(control->selectedSubviewIndex(), 0);
}

TEST_F(ReportCells, CollectionYesNoCellReportsLikeTheRow)
{
    auto cell = std::make_unique<SegmentedControlCollectionViewCell>();
    cell->setFrame(QRectF(0, 0, 335, 52));
    cell->awakeFromNib();
    cell->layoutIfNeeded();
    QList<BoolState> answers;
    cell->selectClosure = [&answers](BoolState state) { answers << state; };
    cell->setUpAppearance(QStringLiteral("Laundry"), BoolState::no);
    tapSegment(cell->segmentedControl, 1);
    tapSegment(cell->segmentedControl, 0);
    EXPECT_EQ(answers, (QList<BoolState> { BoolState::ignore, BoolState::yes }));
}

TEST_F(ReportCells, AmenityCellShowsItsAmenityAndReportsChanges)
{
    auto cell = awokenAmenityCell();
    AmenityRecorder recorder;
    cell->delegate = &recorder;
    // Never given an amenity: the control changes but nobody hears of it.
    tapSegment(cell->segmentedControl, 0);
    EXPECT_EQ(cell->segmentedControl->selectedSegmentIndex(), 0);
    EXPECT_TRUE(recorder.changes.isEmpty());

    const AmenityType doorman = AmenityType::searchTypes().first();
    cell->setUpAppearance(doorman, BoolState::yes);
    EXPECT_EQ(cell->titleLabel()->text(), doorman.toString());
    EXPECT_EQ(cell->segmentedControl->selectedSegmentIndex(), 0);
    EXPECT_EQ(cell->segmentedControl->subviewTintColor(1), UIColor::tradewindLight());
    EXPECT_TRUE(cell->imageView()->isHiddenView());
    tapSegment(cell->segmentedControl, 1);
    tapSegment(cell->segmentedControl, 1);
    EXPECT_EQ(cell->segmentedControl->selectedSegmentIndex(), -1);
    ASSERT_EQ(recorder.changes.size(), 2);
    EXPECT_EQ(recorder.changes[0].second, BoolState::no);
    EXPECT_EQ(recorder.changes[1].second, BoolState::ignore);

    cell->setUpAppearance(doorman, BoolState::ignore);
    EXPECT_EQ(cell->segmentedControl->selectedSegmentIndex(), -1);
    tapSegment(cell->segmentedControl, 0);
    EXPECT_EQ(recorder.changes.last().second, BoolState::yes);
    EXPECT_EQ(cell->segmentedControl->accIdentifier, doorman.toString());
}

TEST_F(ReportCells, ListingInfoPutsBarsBetweenItemsOnly)
{
    ListingInfoView info;
    info.setFrame(QRectF(0, 0, 335, 66));
    info.setupSubview();
    const auto label = [](const QString& text) {
        auto* l = new platform::Label;
        l->setText(text);
        l->setBackgroundColor(Qt::red);
        return l;
    };
    platform::Label* first = label(QStringLiteral("245 Mercer Street"));
    info.addLabelToLine1(first);
    EXPECT_EQ(info.stackView1->arrangedSubviews().size(), 1);
    EXPECT_EQ(first->backgroundColor(), QColor(Qt::transparent));
    info.addLabelToLine3(label(QStringLiteral("$1,250,000")));
    info.addLabelToLine3(label(QStringLiteral("2 beds")));
    info.addLabelToLine3(label(QStringLiteral("1 bath")));
    const QList<QWidget*> line = info.stackView3->arrangedSubviews();
    ASSERT_EQ(line.size(), 5);
    auto* bar = qobject_cast<platform::View*>(line[1]);
    ASSERT_NE(bar, nullptr);
    info.layoutIfNeeded();
    info.stackView3->layoutIfNeeded();
    EXPECT_EQ(bar->frame().size(), QSizeF(1, 13));
    EXPECT_EQ(bar->backgroundColor(), UIColor::lightGray230());
    EXPECT_EQ(info.stackView3->spacing(), 7.5);

    info.resetStackView();
    for (platform::StackView* each : { info.stackView1, info.stackView2, info.stackView3 })
        EXPECT_TRUE(each->arrangedSubviews().isEmpty());
    info.addLabelToLine3(label(QStringLiteral("Condo")));
    EXPECT_EQ(info.stackView3->arrangedSubviews().size(), 1);
}
