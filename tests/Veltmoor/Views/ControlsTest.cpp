// The product's controls: check box, counting label, status pill and label, link and action buttons,
// circle button, navigation-bar cell and pull-to-refresh header; their registration by name; and the
// gallery picture of them all on phone and tablet.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "Veltmoor/Views/CustomHeader.h"
#include "Veltmoor/Views/InfiniteTableViewContainingViewController.h"
#include "Veltmoor/Views/NavigationButtonCell.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "Veltmoor/Views/VeltmoorActionButton.h"
#include "Veltmoor/Views/VeltmoorButton.h"
#include "Veltmoor/Views/VeltmoorCheckBox.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "Veltmoor/Views/ViewRegistration.h"
#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include "support/Gallery.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace anchors = platform::AnchorLayout;
using platform::AnimationClock;

// Puts animation time under the test's control: it moves by AnimationClock::advance(). The mode is
// shared by the whole process, so TearDown() puts real time back, also after a fatal assertion has
// left the test body early.
class ManualClock : public ::testing::Test
{
protected:
    void SetUp() override { AnimationClock::setMode(AnimationClock::Mode::manual); }
    void TearDown() override { AnimationClock::setMode(AnimationClock::Mode::realTime); }
};

// Keeps every request in order together with its sender, so a test can check both the state asked
// for and which box asked.
struct CheckBoxSpy : VeltmoorCheckBoxDelegate
{
    QList<std::pair<bool, VeltmoorCheckBox*>> taps;
    void tapped(bool selected, VeltmoorCheckBox* sender) override { taps.append({ selected, sender }); }
};

// Counts the taps as well as keeping the last sender, because a target registered twice would show
// up only in the count.
struct ActionSpy : VeltmoorActionButtonDelegate
{
    int taps = 0;
    VeltmoorActionButton* last = nullptr;
    void tapped(VeltmoorActionButton* sender) override
    {
        ++taps;
        last = sender;
    }
};

// A tap where a finger would land: on the front-most view at that point.
void click(QWidget* widget, const QPointF& point)
{
    // childAt() gives the deepest visible child under the point, or null where there is none; then
    // the widget itself takes the click.
    QWidget* target = widget->childAt(point.toPoint());
    if (!target)
        target = widget;
    // The point is given in the widget's coordinates and has to be mapped into the target's, or a
    // click on an inner view would land beside it.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, point.toPoint()));
}

// Group separators come from the locale the formatters are made in.
struct EnglishNumbers
{
    // A default-constructed QLocale is a copy of the current default, and members are initialised
    // before the constructor body runs, so this holds the old locale. Declare the guard ahead of
    // the label whose numbers it should affect.
    QLocale saved;
    EnglishNumbers() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    ~EnglishNumbers() { QLocale::setDefault(saved); }
};

} // namespace

// ---- Check box

TEST(CheckBox, PartsGoInAtFirstDisplayAndTheOwnerDecides)
{
    // The host is shown because the parts go in at the first display; adding the box to a parent
    // is not enough for that.
    platform::View host(QRectF(0, 0, 300, 100));
    auto* box = new VeltmoorCheckBox(QRectF(10, 10, 160, 30));
    EXPECT_EQ(box->label()->parentWidget(), nullptr); // nothing before the first display
    host.addSubview(box);
    host.show();
    host.layoutIfNeeded();
    ASSERT_EQ(box->label()->parentWidget(), box);
    EXPECT_EQ(box->checkboxImage()->parentWidget(), box);
    EXPECT_EQ(box->button()->parentWidget(), box);
    EXPECT_EQ(box->subviews().size(), 3);
    EXPECT_TRUE(box->label()->text().isEmpty()); // until the state is first set
    // Two more drawing passes must not put the parts in again, so the count of three is checked a
    // second time below.
    host.grab();
    host.grab();
    EXPECT_EQ(box->subviews().size(), 3);

    // Geometry: an 8-point box, the text 5 points after it and as high as the control.
    box->layoutIfNeeded();
    // The box is centred in the 30-point height: (30 - 8) / 2 = 11.
    EXPECT_EQ(box->checkboxImage()->frame(), QRectF(0, 11, 8, 8));
    EXPECT_EQ(box->label()->frame().left(), 13);
    EXPECT_EQ(box->label()->frame().height(), 30);

    // The base look.
    box->setCheckboxSelected(false);
    // Assigning the state is what applies colours, font and text, which is why the label was still
    // empty until here.
    EXPECT_EQ(box->checkboxImage()->tintColor(), QColor(0xF9, 0xF9, 0xF9));
    EXPECT_EQ(box->label()->text(), QStringLiteral("SELECT"));
    EXPECT_EQ(box->label()->textColor(), QColor(Qt::red));
    EXPECT_EQ(box->label()->font(), TextStyle(TextStyle::lightest).font(14));
    EXPECT_EQ(box->checkboxImage()->renderingMode(), platform::ImageRenderingMode::alwaysTemplate);

    // A tap anywhere asks for the other state and changes nothing by itself; no delegate, no call.
    CheckBoxSpy spy;
    // Clicked before a delegate is set, to show that a null delegate is tolerated. The click
    // leaves no trace in the spy, which gets exactly the three taps below.
    click(box, QPointF(150, 15));
    box->delegate = &spy;
    // One point on the box image (x 0 to 8, y 11 to 19), one on the text's row and one near the
    // top right corner, so the whole control is covered and not just its visible parts.
    for (const QPointF& at : { QPointF(4, 15), QPointF(60, 15), QPointF(155, 2) })
        click(box, at);
    ASSERT_EQ(spy.taps.size(), 3);
    for (const auto& [selected, sender] : spy.taps) {
        // All three ask for true because the state stays false between them. A box that switched
        // itself would ask for true, false, true.
        EXPECT_TRUE(selected);
        EXPECT_EQ(sender, box);
    }
    EXPECT_FALSE(box->checkboxSelected());

    // The owner selects; the selected look; a text change waits for the next assignment.
    box->setCheckboxSelected(true);
    EXPECT_EQ(box->checkboxImage()->tintColor(), QColor(Qt::black));
    EXPECT_EQ(box->label()->textColor(), QColor(Qt::black));
    EXPECT_EQ(box->label()->font(), TextStyle(TextStyle::light).font(14));
    click(box, QPointF(60, 15));
    // The state is now true, so the same tap asks for false: the request is the opposite of the
    // current state.
    EXPECT_FALSE(spy.taps.last().first);
    box->text = QStringLiteral("INTERNAL LINK");
    // text is a plain field, so the label keeps the old words until setCheckboxSelected() copies
    // them over.
    EXPECT_EQ(box->label()->text(), QStringLiteral("SELECT"));
    box->highlightedTextColor = Qt::blue;
    // The state is already true here. Assigning the same value must still restyle the box, since
    // owners use it to bring changed fields into view.
    box->setCheckboxSelected(true);
    EXPECT_EQ(box->label()->text(), QStringLiteral("INTERNAL LINK"));
    EXPECT_EQ(box->label()->textColor(), QColor(Qt::blue));

    // A larger box set after the parts went in takes effect at the next assignment.
    box->checkboxHeight = 12;
    box->setCheckboxSelected(true);
    box->layoutIfNeeded();
    EXPECT_EQ(box->checkboxImage()->frame().size(), QSizeF(12, 12));
}

// setProperty() returns true only for a property the class declares; for an unknown name it adds a
// dynamic property and returns false. So the return value shows that a name is really declared.
// The state is assigned last because that is the step that carries text and colour to the label,
// here without any display.
TEST(CheckBox, StyleFieldsAreReachableByName)
{
    VeltmoorCheckBox box;
    EXPECT_TRUE(box.setProperty("text", QStringLiteral("EXTERNAL")));
    EXPECT_TRUE(box.setProperty("checkboxHeight", 10.0));
    EXPECT_TRUE(box.setProperty("baseTextColor", QColor(Qt::green)));
    EXPECT_TRUE(box.setProperty("checkboxSelected", false));
    EXPECT_EQ(box.label()->text(), QStringLiteral("EXTERNAL"));
    EXPECT_EQ(box.label()->textColor(), QColor(Qt::green));
    EXPECT_EQ(box.checkboxHeight, 10);
}

// ---- Counting label

TEST(CountingLabel, CurvesAndFormats)
{
    EnglishNumbers english;
    CountingLabel label;
    struct Curve
    {
        CountingLabel::AnimationType type;
        float t;
        float value;
    };
    using A = CountingLabel::AnimationType;
    // The expected values are those of cubic curves. Ease-in at 0.5 gives 0.5³ = 0.125 and
    // ease-out 1 - 0.5³ = 0.875. Ease-in-out gives 4 × 0.25³ = 0.0625 in its first half and 1 - 4
    // × 0.25³ = 0.9375 at 0.75, the mirror image. The end points must stay exactly 0 and 1.
    for (const Curve& c : { Curve { A::linear, 0.3f, 0.3f }, Curve { A::easeIn, 0.5f, 0.125f },
             Curve { A::easeOut, 0.5f, 0.875f }, Curve { A::easeInOut, 0.25f, 0.0625f },
             Curve { A::easeInOut, 0.5f, 0.5f }, Curve { A::easeInOut, 0.75f, 0.9375f },
             Curve { A::easeInOut, 1.0f, 1.0f }, Curve { A::easeOut, 0.0f, 0.0f } }) {
        label.animationType = c.type;
        EXPECT_FLOAT_EQ(label.updateCounter(c.t), c.value) << int(c.type) << " " << c.t;
    }

    struct Format
    {
        CountingLabel::CountingType type;
        std::optional<QString> format;
        float value;
        const char* text;
    };
    using C = CountingLabel::CountingType;
    // Whole numbers are cut towards zero, not rounded: 99.99 gives 99 and -3.7 gives -3.
    // Not-a-number gives an empty text, and values beyond 64 bits stop at the limits instead of
    // overflowing. A custom format counts only if it holds exactly one floating-point conversion,
    // with %% as a literal sign; otherwise the text falls back to two decimals. Custom formats
    // follow printf, so there are no group separators ($2000), and 42.25, an exact half, becomes
    // 42.2.
    const Format formats[] = {
        { C::int_, {}, 1234.9f, "1,234" },
        { C::int_, {}, 99.99f, "99" },
        { C::int_, {}, -3.7f, "-3" },
        { C::int_, {}, 1234567.0f, "1,234,567" },
        { C::int_, {}, 0.0f, "0" },
        { C::int_, {}, std::nanf(""), "" },
        { C::int_, {}, 1e30f, "9,223,372,036,854,775,807" },
        { C::int_, {}, -1e30f, "-9,223,372,036,854,775,808" },
        { C::int_, {}, INFINITY, "9,223,372,036,854,775,807" },
        { C::float_, {}, 12.5f, "12.50" },
        { C::float_, {}, 5.0f, "5.00" },
        { C::custom, {}, 12.5f, "12.50" },
        { C::custom, QStringLiteral("%.1f%%"), 42.25f, "42.2%" },
        { C::custom, QStringLiteral("$%.0f"), 1999.6f, "$2000" },
        { C::custom, QStringLiteral("%e"), 1.5f, "1.500000e+00" },
        { C::custom, QStringLiteral("%d apples"), 3.0f, "3.00" }, // not a floating-point conversion
        { C::custom, QStringLiteral("%s"), 3.0f, "3.00" },
        { C::custom, QStringLiteral("%f and %f"), 3.0f, "3.00" }, // two arguments wanted
        { C::custom, QStringLiteral("%*f"), 3.0f, "3.00" },
        { C::custom, QStringLiteral("100%"), 3.0f, "3.00" },
        { C::custom, QStringLiteral("plain"), 3.0f, "3.00" },
    };
    for (const Format& f : formats) {
        // Names the row by format and value, since a failure inside the loop would not tell which
        // one it was.
        SCOPED_TRACE(f.format.value_or(QStringLiteral("-")).toStdString() + " " + std::to_string(f.value));
        label.countingType = f.type;
        // Assigned for each row, empty ones too, because the label is reused and would otherwise
        // keep the format of the row before.
        label.format = f.format;
        label.updateText(f.value);
        EXPECT_EQ(label.text(), QString::fromUtf8(f.text));
    }

    // A formatter wins over the counting type.
    auto percent = std::make_shared<platform::NumberFormatter>(platform::NumberFormatter::Style::Percent);
    // A duration of 0 writes the end value at once. With int_ alone 0.5 would read "0", so "50%"
    // can only come from the formatter.
    label.countFrom(0, 0.5f, 0, A::linear, C::int_, percent);
    EXPECT_EQ(label.text(), QStringLiteral("50%"));
    // Left out, the formatter must be dropped again; if the earlier one lingered, this would still
    // read "50%".
    label.countFrom(0, 0.5f, 0, A::linear, C::float_);
    EXPECT_EQ(label.text(), QStringLiteral("0.50"));
    EXPECT_FALSE(label.isCounting());
}

TEST_F(ManualClock, CountingFollowsTheClock)
{
    EnglishNumbers english;
    CountingLabel label;
    label.setText(QStringLiteral("before"));
    label.updateValue(); // before any count: nothing moves
    EXPECT_EQ(label.text(), QStringLiteral("before"));
    EXPECT_EQ(label.currentValue(), 0);

    using A = CountingLabel::AnimationType;
    using C = CountingLabel::CountingType;
    // Halfway through, ease-out has reached 1 - 0.5³ = 0.875, so 87.5, which int_ cuts to 87.
    label.countFrom(0, 100, 1.0, A::easeOut, C::int_);
    EXPECT_TRUE(label.isCounting());
    AnimationClock::advance(500);
    EXPECT_EQ(label.text(), QStringLiteral("87"));
    AnimationClock::advance(500);
    EXPECT_EQ(label.text(), QStringLiteral("100"));
    EXPECT_FALSE(label.isCounting());
    EXPECT_EQ(*label.progress, 1.0);

    // The duration is in seconds and the clock's steps are in milliseconds: 1000 of 2000 gives
    // half of 10.
    label.countFrom(0, 10, 2.0, A::linear, C::float_);
    AnimationClock::advance(1000);
    EXPECT_EQ(label.text(), QStringLiteral("5.00"));
    // A new count mid-way replaces the old one and starts from its own start value.
    label.countFrom(100, 0, 1.0, A::linear, C::int_);
    // 10 ms of one second is 1% of the way from 100 to 0, hence 99. Had the count gone on from the
    // 5.00 on screen, it would read 4.
    AnimationClock::advance(10);
    EXPECT_EQ(label.text(), QStringLiteral("99"));
    // Far more than the 990 ms that remain: the count has to stop at its end value and not run on
    // below zero.
    AnimationClock::advance(2000);
    EXPECT_EQ(label.text(), QStringLiteral("0")); // counted down
    EXPECT_FALSE(label.isCounting());

    // Zero duration: the end at once, no timer.
    label.countFrom(0, 1234567, 0, A::linear, C::int_);
    EXPECT_EQ(label.text(), QStringLiteral("1,234,567"));
    EXPECT_FALSE(label.isCounting());
}

// A plain TEST in the CountingLabel suite, without the ManualClock fixture, so it switches the
// clock mode itself. It uses non-fatal checks, so the line that restores real time is reached even
// when one fails.
TEST(CountingLabel, HeldBackTicksJumpAndADestroyedLabelStops)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    {
        CountingLabel label;
        label.countFrom(0, 100, 1.0, CountingLabel::AnimationType::linear, CountingLabel::CountingType::int_);
        // Ticks held back for 0.3 s: one jump to the value for the time that passed.
        *label.lastUpdate -= 0.3;
        // Moving lastUpdate back makes 0.3 s seem to have passed without the clock ticking. One
        // update must then cover all of it: 0.3 of the way to 100 is 30.
        label.updateValue();
        EXPECT_EQ(label.text(), QStringLiteral("30"));
    }
    {
        // On the heap so that it can be deleted in the middle of its count. A timer that outlived
        // the label would call into freed memory at the next advance.
        auto* label = new CountingLabel;
        label->countFrom(0, 100, 1.0, CountingLabel::AnimationType::linear, CountingLabel::CountingType::int_);
        delete label;
        AnimationClock::advance(1500); // nothing left to tick
    }
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

// ---- Labels

TEST(Labels, StatusPillSizesFromItsText)
{
    PaddingLabel pill;
    pill.setFrame(QRectF(30, 40, 10, 10));
    pill.setListingStatusLabel(QStringLiteral("ACTIVE"), 20, Qt::white, Qt::red);
    // Measured on a separate label with the same font and text, because text width depends on the
    // fonts of the machine and a fixed number would not hold everywhere.
    const QSizeF fitted = [] {
        PaddingLabel probe;
        probe.setFont(UIFont::semiBoldFont(11));
        probe.setText(QStringLiteral("ACTIVE"));
        probe.sizeToFit();
        return probe.frame().size();
    }();
    EXPECT_EQ(pill.font(), UIFont::semiBoldFont(11));
    EXPECT_EQ(pill.textColor(), QColor(Qt::white));
    EXPECT_EQ(pill.backgroundColor(), QColor(Qt::red));
    EXPECT_EQ(pill.textAlignment(), platform::TextAlignment::Center);
    // The corner the pill was given stays; only the size is replaced. The width is the fitted text
    // plus 16, the height the one passed in.
    EXPECT_EQ(pill.frame(), QRectF(30, 40, fitted.width() + 16, 20));
    EXPECT_EQ(pill.cornerRadius(), 3);
    EXPECT_TRUE(pill.clipsToBounds());

    // A shorter text makes a narrower pill; none keeps the frame.
    const double wide = pill.frame().width();
    pill.setListingStatusLabel(QStringLiteral("OH"), 28);
    EXPECT_LT(pill.frame().width(), wide);
    EXPECT_EQ(pill.frame().height(), 28);
    const QRectF kept = pill.frame();
    // No status clears the text but leaves the size alone, so the layout around the pill does not
    // move.
    pill.setListingStatusLabel(std::nullopt);
    EXPECT_TRUE(pill.text().isEmpty());
    EXPECT_EQ(pill.frame(), kept);
    pill.setListingStatusLabel(QString());
    // An empty string is not the same as no status: it is measured as a text of width 0, which
    // leaves just the 16 points that are added.
    EXPECT_EQ(pill.frame().width(), 16);

    // Size constraints follow the frame; a pill without them is left alone.
    platform::View host(QRectF(0, 0, 300, 100));
    auto* placed = new PaddingLabel;
    host.addSubview(placed);
    anchors::pinEdge(placed, anchors::Attribute::left, &host, 8);
    anchors::pinEdge(placed, anchors::Attribute::top, &host, 8);
    // Both constraints start at 1, a size no pill would have, so a match below can only come from
    // updateSizeConstraints().
    auto* width = anchors::setSize(placed, anchors::Attribute::width, 1);
    auto* height = anchors::setSize(placed, anchors::Attribute::height, 1);
    placed->setListingStatusLabel(QStringLiteral("SOLD"));
    placed->updateSizeConstraints();
    EXPECT_EQ(width->constant(), placed->frame().width());
    // No height was passed for this pill, so 20 is the default.
    EXPECT_EQ(height->constant(), 20);
    // Layout takes the size from the constraints. Without the update before it, the pill would be
    // pressed back to 1 by 1.
    host.layoutIfNeeded();
    EXPECT_EQ(placed->frame().size(), QSizeF(width->constant(), 20));
    const QRectF before = pill.frame();
    pill.updateSizeConstraints();
    EXPECT_EQ(pill.frame(), before);
}

// The label's own weight, size and colour win over whatever setFont() and setTextColor() were
// given. grab() forces a drawing pass, which is when that happens, so calls between two draws have
// to be told apart from what a draw leaves behind.
TEST(Labels, ProductLabelAppliesItsTypeAtEveryDraw)
{
    VeltmoorLabel label;
    label.setText(QStringLiteral("Seller"));
    label.setFrame(QRectF(0, 0, 200, 30));
    label.setFont(QFont(QStringLiteral("Serif"), 30));
    label.grab();
    EXPECT_EQ(label.font(), TextStyle(TextStyle::light).font(15));
    EXPECT_EQ(label.textColor(), QColor(Qt::black));

    label.setFontSize(20);
    // A new size is only remembered; the font is still 15.
    EXPECT_EQ(label.font(), TextStyle(TextStyle::light).font(15));
    label.setTextWeight(TextStyle::heavy);
    // Setting the weight rebuilds the font at once, and this is where the remembered size 20 shows
    // up.
    EXPECT_EQ(label.font(), TextStyle(TextStyle::heavy).font(20));
    label.setTextWeight(TextStyle::medium);
    EXPECT_EQ(label.font(), TextStyle(TextStyle::medium).font(20));
    label.setTextWeight(TextStyle::lightest);
    EXPECT_EQ(label.font(), TextStyle(TextStyle::lightest).font(20));
    // These faces are the type's own: light is Book, lightest is Light.
    EXPECT_EQ(TextStyle(TextStyle::light).font(14),
        UIFont::named(QStringLiteral("GloberKernedBook"), 14).value_or(TextStyle(TextStyle::light).font(14)));
    // value_or falls back to the type's own font, so the check also passes on a machine where the
    // named face is not installed; it compares two different sources only where the face is there.
    EXPECT_EQ(TextStyle(TextStyle::lightest).font(14),
        UIFont::named(QStringLiteral("GloberKernedLight"), 14).value_or(TextStyle(TextStyle::lightest).font(14)));

    label.setFontColor(Qt::darkGreen);
    EXPECT_EQ(label.textColor(), QColor(Qt::darkGreen));
    label.setTextColor(Qt::red);
    // setTextColor() lasts until the next drawing pass, which puts the font colour back. A lasting
    // change goes through setFontColor().
    label.grab();
    EXPECT_EQ(label.textColor(), QColor(Qt::darkGreen));
    EXPECT_TRUE(label.setProperty("fontSize", 11.0));
    EXPECT_EQ(label.fontSize(), 11);
}

// ---- Buttons

TEST(Buttons, LinkPillKeepsOneWidthConstraint)
{
    VeltmoorButton zero;
    EXPECT_EQ(zero.cornerRadius(), 0);
    EXPECT_EQ(zero.getURL(), std::nullopt);
    EXPECT_TRUE(zero.clipsToBounds());
    EXPECT_EQ(zero.titleColor(platform::ControlState::normal), Constants::Colors::tradewindColor());
    QColor faint = Constants::Colors::tradewindColor();
    // The pill's background is its title colour at a tenth of full opacity, so the two change
    // together.
    faint.setAlphaF(0.1f);
    EXPECT_EQ(zero.backgroundColor(), faint);
    EXPECT_EQ(zero.titleFont(), Constants::Fonts::buttonTitleFont());

    platform::View host(QRectF(0, 0, 320, 100));
    auto* button = new VeltmoorButton;
    host.addSubview(button);
    anchors::pinEdge(button, anchors::Attribute::left, &host, 10);
    anchors::pinEdge(button, anchors::Attribute::top, &host, 10);
    // Left, top and height are pinned but no width: that constraint is created by set(), to fit
    // the title.
    anchors::setSize(button, anchors::Attribute::height, 30);
    button->set(QStringLiteral("Floor plans"), QUrl(QStringLiteral("https://example.com/plans")));
    const double first = button->widthConstraint()->constant();
    button->set(QStringLiteral("Floor plans and more"), QUrl(QStringLiteral("https://example.com/more")));
    button->set(QStringLiteral("Tour"), QUrl(QStringLiteral("https://example.com/tour")));
    // Counts the width constraints that belong to the button itself. If set() added one each time
    // instead of changing the first, there would be three by now, and they would contradict each
    // other.
    const auto widths = [&] {
        int n = 0;
        for (auto* c : anchors::constraintsOf(button))
            n += c->firstItem() == button && c->firstAttribute() == anchors::Attribute::width ? 1 : 0;
        return n;
    };
    EXPECT_EQ(widths(), 1);
    // The last title is the shortest. A constraint that could only grow would still have the width
    // of the longer one.
    EXPECT_LT(button->widthConstraint()->constant(), first);
    host.layoutIfNeeded();
    EXPECT_NEAR(button->frame().width(), button->widthConstraint()->constant(), 1); // whole points on screen
    EXPECT_EQ(button->cornerRadius(), 15); // half the laid-out height
    EXPECT_EQ(button->getTitle(), QStringLiteral("Tour"));
    EXPECT_EQ(button->getURL(), QUrl(QStringLiteral("https://example.com/tour")));

    button->set(std::nullopt, std::nullopt);
    EXPECT_EQ(button->getTitle(), std::nullopt);
    EXPECT_EQ(button->getURL(), std::nullopt);
    // Clearing title and address keeps the single width constraint, so a later set() has one to
    // change.
    EXPECT_EQ(widths(), 1);
}

// Label and tap target are put in while drawing, and drawing happens many times. The repeated
// grabs check that this is done once: with two targets, one tap would reach the delegate twice.
TEST(Buttons, ActionButtonLooksAndRegistersOnce)
{
    platform::View host(QRectF(0, 0, 200, 200));
    auto* send = new VeltmoorActionButton(QRectF(50, 50, 36, 36));
    EXPECT_EQ(send->label()->parentWidget(), nullptr);
    host.addSubview(send);
    host.show();
    host.grab();
    host.grab();
    send->update();
    host.grab();
    EXPECT_EQ(send->label()->parentWidget(), send);
    EXPECT_EQ(send->label()->text(), QStringLiteral("SEND"));
    EXPECT_EQ(send->label()->textColor(), QColor(Qt::white));
    EXPECT_EQ(send->label()->font(), TextStyle(TextStyle::light).font(17));
    EXPECT_EQ(send->label()->textAlignment(), platform::TextAlignment::Center);
    // Half of the 36-point side, which makes the square a circle.
    EXPECT_EQ(send->cornerRadius(), 18);
    EXPECT_EQ(send->backgroundColor(), QColor(Qt::black));
    EXPECT_EQ(send->alpha(), 0.7);
    EXPECT_EQ(send->tintColor(), QColor(Qt::white));
    // The qualified call reads the width the view has really taken on. The button's borderWidth
    // property, set further down, reaches the view at the next draw.
    EXPECT_EQ(send->platform::View::borderWidth(), 1);
    EXPECT_EQ(send->borderColor(), QColor(Qt::white));
    EXPECT_EQ(send->targetCount(platform::ControlEvent::touchUpInside), 1);

    // The click before a delegate exists must not be kept and delivered later; the count of 1
    // after the second click shows that too.
    click(send, QPointF(18, 18)); // no delegate: nothing
    ActionSpy spy;
    send->delegate = &spy;
    click(send, QPointF(18, 18));
    EXPECT_EQ(spy.taps, 1);
    EXPECT_EQ(spy.last, send);

    // Fields changed later show at the next drawing pass; an empty caption still draws the shape.
    send->text = QString();
    // A plain field, like text: nothing changes on screen until the grab below.
    send->radius = 5;
    EXPECT_TRUE(send->setProperty("borderWidth", 2.0));
    host.grab();
    EXPECT_TRUE(send->label()->text().isEmpty());
    EXPECT_EQ(send->cornerRadius(), 5);
    EXPECT_EQ(send->platform::View::borderWidth(), 2);
}

TEST(Buttons, CircleButtonStylesAsTold)
{
    CircleButton plain(QRectF(0, 0, 36, 36));
    EXPECT_TRUE(plain.border);
    EXPECT_EQ(plain.platform::View::borderWidth(), 0); // no look until styled
    // The first colour fills the disc; the second serves as both tint and ring. The corner radius
    // is half of the 36-point side.
    plain.setup(Qt::darkCyan, Qt::yellow);
    EXPECT_EQ(plain.cornerRadius(), 18);
    EXPECT_EQ(plain.backgroundColor(), QColor(Qt::darkCyan));
    EXPECT_EQ(plain.alpha(), 0.7);
    EXPECT_EQ(plain.tintColor(), QColor(Qt::yellow));
    EXPECT_EQ(plain.platform::View::borderWidth(), 1);
    EXPECT_EQ(plain.borderColor(), QColor(Qt::yellow));
    EXPECT_TRUE(plain.image(platform::ControlState::normal).isNull()); // no icon, no image

    CircleButton zero;
    zero.setup(Qt::black, Qt::white);
    // Half of a zero size: styling a button before it has a frame leaves square corners.
    EXPECT_EQ(zero.cornerRadius(), 0);

    CircleButton ringless(QRectF(0, 0, 36, 36));
    // Has to be cleared before Setup(), because the styling step is what draws the ring.
    ringless.border = false;
    UIConstants::FloatingButton::Setup(&ringless);
    EXPECT_EQ(ringless.platform::View::borderWidth(), 0);

    CircleButton withIcon(QRectF(0, 0, 40, 40));
    const QImage plane = UIImage::named(QStringLiteral("plane")).value_or(QImage());
    // Stops here if the picture cannot be loaded; an empty icon would make the image checks below
    // fail for the wrong reason.
    ASSERT_FALSE(plane.isNull());
    withIcon.icon = plane;
    EXPECT_TRUE(withIcon.image(platform::ControlState::normal).isNull()); // assigning is not styling
    withIcon.enableTintColor = false;
    // An explicit radius takes the place of half the side, which would be 20 here.
    withIcon.setupWithRadius(8, Qt::black, Qt::white);
    EXPECT_EQ(withIcon.cornerRadius(), 8);
    EXPECT_EQ(withIcon.platform::View::borderWidth(), 1);
    EXPECT_FALSE(withIcon.image(platform::ControlState::normal).isNull());
    EXPECT_FALSE(withIcon.image(platform::ControlState::selected).isNull());
    // Still a template although enableTintColor is off: the setup does not look at that flag, the
    // fade below does.
    EXPECT_EQ(withIcon.imageRenderingMode(), platform::ImageRenderingMode::alwaysTemplate);

    // The fade ends with the image in its own colours when tinting is off.
    AnimationClock::setMode(AnimationClock::Mode::manual);
    // Manual time lets the fade finish within one step of 600 ms, without waiting. Real time is
    // put back before the checks, so a fatal one could not leave the clock stopped.
    const QImage other = UIImage::named(QStringLiteral("arrow_down")).value_or(QImage());
    withIcon.fadeToImage(other);
    AnimationClock::advance(600);
    AnimationClock::setMode(AnimationClock::Mode::realTime);
    EXPECT_EQ(withIcon.image(platform::ControlState::normal), other);
    EXPECT_EQ(withIcon.image(platform::ControlState::selected), other);
    EXPECT_EQ(withIcon.imageRenderingMode(), platform::ImageRenderingMode::alwaysOriginal);
    // With tinting on again, the same fade must end as a template. This one runs in real time, so
    // the result is polled for rather than read straight after the flush.
    withIcon.enableTintColor = true;
    withIcon.fadeToImage(plane);
    platform::AnimationClock::flush();
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return withIcon.imageRenderingMode() == platform::ImageRenderingMode::alwaysTemplate; }, 2000));
}

// ---- Navigation-bar cell

TEST(NavigationCell, ReusedCellDropsItsOldButton)
{
    // Registration comes first: the cell factory below asks the registry for the cell by its
    // layout name.
    ViewRegistration::registerViews();
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    platform::CollectionView bar(QRectF(0, 0, 400, 60), std::move(layout));
    bar.registerCell(Constants::CellIdentifiers::NavigationButtonCellIdentifier, [] {
        return platform::NibRegistry::shared().make<NavigationButtonCell>(Constants::NibNames::NavigationButtonCell);
    });
    // qobject_cast gives null for any other class, so the assertion after it also catches a cell
    // of the wrong kind.
    auto* cell = qobject_cast<NavigationButtonCell*>(
        bar.dequeueReusableCell(Constants::CellIdentifiers::NavigationButtonCellIdentifier, platform::IndexPath(0, 0)));
    ASSERT_NE(cell, nullptr);

    // Created without a parent. The cell takes a button in and later hands it back, and the test
    // deletes both at the end.
    auto* first = new platform::Button;
    first->setFrame(QRectF(4, 4, 30, 30));
    cell->setButton(first);
    EXPECT_EQ(first->superview(), cell->contentView());
    EXPECT_EQ(first->frame(), QRectF(4, 4, 30, 30)); // placed by its creator
    // The radius comes from the bar's icon diameter, not from the 30-point frame, which the cell
    // leaves as it is.
    EXPECT_DOUBLE_EQ(first->cornerRadius(), UIConstants::iPad::Bar::Icon::Diameter.value() / 2);
    EXPECT_TRUE(first->clipsToBounds());
    // If the cell dropped its old button without noticing that it is also the new one, the button
    // would vanish; if it simply added it, it could appear twice.
    cell->setButton(first); // the same again: still there once
    EXPECT_EQ(cell->contentView()->subviews().count(first), 1);

    auto* second = new platform::Button;
    cell->setButton(second);
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->superview(), cell->contentView());
    // Null empties the cell, which is what a reused cell without a button needs.
    cell->setButton(nullptr);
    EXPECT_EQ(second->superview(), nullptr);
    // Both have been taken out of the cell by now and have no superview, so no one else will
    // delete them.
    delete first;
    delete second;
}

TEST(Registration, LayoutsMakeTheViewsByNameAndCodeOnlyViewsAreNotListed)
{
    ViewRegistration::registerViews();
    ViewRegistration::registerViews(); // again: nothing changes
    const auto& registry = platform::NibRegistry::shared();
    for (const QString name : { "CircleButton", "CountingLabel", "PaddingLabel", "VeltmoorLabel", "VeltmoorCheckBox",
             "VeltmoorActionButton", "EmptyScreen", "NavigationButtonCell" }) {
        SCOPED_TRACE(name.toStdString());
        // Layouts may write a class plainly or with its module in front; both spellings must give
        // the same view.
        for (const QString& key : { name, ViewRegistration::qualifiedName(name) }) {
            // make() hands over a new view without an owner, so it is deleted at the end of each
            // round.
            std::unique_ptr<QWidget> made(registry.make(key));
            ASSERT_NE(made, nullptr) << key.toStdString();
            // typeid of the object gives its actual class, so an entry that made just a base class
            // under this name is caught.
            EXPECT_EQ(platform::typeName(typeid(*made)), name);
        }
    }
    EXPECT_EQ(ViewRegistration::qualifiedName("CircleButton"), QStringLiteral("Veltmoor_Staging.CircleButton"));
    // These views are created in code and stay out of the registry, also under the qualified name.
    for (const QString name : { "VeltmoorButton", "CustomHeader", "Veltmoor_Staging.VeltmoorButton" })
        EXPECT_FALSE(registry.contains(name)) << name.toStdString();
}

// ---- Pull-to-refresh header

TEST_F(ManualClock, HeaderFollowsThePullAndTheRefresh)
{
    // The test drives the header in two ways: first by reporting progress to it directly, then
    // through a drag on the scroll view, where the view works out the progress itself.
    platform::ScrollView scroll;
    scroll.setFrame(QRectF(0, 0, 320, 480));
    scroll.setContentSize(QSizeF(320, 2000));
    int refreshes = 0;
    auto* header = new CustomHeader(CustomHeader::defaultHeight, [&] { ++refreshes; });
    scroll.setRefreshHeader(header);
    // The header gets its full width before setupRefreshItems(), which centres its parts in the
    // current frame. The position the scroll view chose is kept.
    header->setFrame(QRectF(header->frame().topLeft(), QSizeF(320, CustomHeader::defaultHeight)));
    header->setupRefreshItems();
    EXPECT_EQ(header->animationView()->animationName(), QStringLiteral("dots-loader"));
    EXPECT_TRUE(header->animationView()->hasAnimation());
    EXPECT_TRUE(header->animationView()->loops());
    EXPECT_FALSE(header->arrowPointsUp());

    // Progress below 1 points down, exactly 1 up, back below down again.
    for (const auto& [progress, up] : { std::pair { 0.5, false }, { 0.99, false }, { 1.0, true }, { 0.5, false } }) {
        // 0.99 and 1.0 sit on either side of the threshold, and the last 0.5 checks that the arrow
        // turns back when the user lets the list slip up again.
        header->pullProgressDidChange(progress);
        EXPECT_EQ(header->arrowPointsUp(), up) << progress;
    }
    // Through the control: a full pull arms it and turns the arrow.
    EXPECT_FALSE(header->animationView()->isHiddenView()); // both show until the first pull
    scroll.beginDrag();
    // 40 points are not yet a full pull: the arrow replaces the animation but still points down.
    scroll.dragTo(QPointF(0, 40));
    EXPECT_FALSE(header->arrowPointsUp());
    EXPECT_TRUE(header->animationView()->isHiddenView());
    EXPECT_FALSE(header->arrowLayer()->isHidden());
    scroll.dragTo(QPointF(0, 600));
    EXPECT_TRUE(header->arrowPointsUp());
    // Letting go after a full pull starts the refresh, once. Arrow and animation now change
    // places.
    scroll.endDrag({});
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->animationView()->isPlaying());
    EXPECT_FALSE(header->animationView()->isHiddenView());
    EXPECT_TRUE(header->arrowLayer()->isHidden());
    // Manual time: the animation has no progress to show until the clock is moved.
    AnimationClock::advance(300);
    EXPECT_GT(header->animationView()->progress(), 0);
    header->endRefreshing();
    EXPECT_FALSE(header->animationView()->isPlaying());
    EXPECT_TRUE(header->animationView()->isHiddenView());
    EXPECT_FALSE(header->arrowLayer()->isHidden());
    EXPECT_TRUE(header->arrowPointsUp()); // as the last progress left it
}

TEST(PullToRefresh, HeaderGeometryIsCentredAndStable)
{
    for (double height : { 60.0, 100.0 }) {
        // Width 320 puts the centre at x = 160; a height of 60 puts it at y = 30. The animation is
        // a square as high as the header, which is why two heights are tried.
        CustomHeader header(height);
        header.setFrame(QRectF(0, -height, 320, height));
        header.setupRefreshItems();
        EXPECT_EQ(header.animationView()->frame().size(), QSizeF(height, height));
        EXPECT_EQ(header.animationView()->center(), QPointF(160, height / 2));
        EXPECT_EQ(header.arrowLayer()->frame().center(), QPointF(160, height / 2));
        EXPECT_TRUE(header.clipsToBounds());
        const QRectF once = header.animationView()->frame();
        header.layoutIfNeeded();
        // Setting up again must give the same frame and not shift or shrink the parts from where
        // they already are.
        header.setupRefreshItems();
        EXPECT_EQ(header.animationView()->frame(), once);
    }
    CustomHeader unknown;
    unknown.animationView()->setAnimationName(QStringLiteral("no-such-loader"));
    unknown.refreshingDidChange(true);
    EXPECT_FALSE(unknown.animationView()->isPlaying()); // shows nothing, stops nothing
}

// ---- Gallery

namespace {

// Fourteen rows of 50 points make 700, more than the 480 and 420 points of the two lists below, so
// there is something to scroll. The table must have a cell class registered as "row" before it
// asks for one. Row 0 reads "100 Harbour Street, unit 1".
struct Rows : platform::TableViewDataSource
{
    int numberOfRows(platform::TableView*, int) override { return 14; }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override
    {
        auto* cell = table->dequeueReusableCell(QStringLiteral("row"), path);
        cell->textLabel()->setText(QStringLiteral("%1 Harbour Street, unit %2").arg(100 + path.row).arg(path.row + 1));
        return cell;
    }
};

// Loading a page does nothing, so no rows arrive and the loading footer stays up for the picture.
class GalleryList : public InfiniteTableViewContainingViewController
{
public:
    void loadPage(int) override { }
};

// Adds a small grey heading at the left margin. It is 16 points high, and the callers move y on by
// at least 20 to clear it.
platform::Label* caption(platform::View* host, const QString& text, double y)
{
    auto* label = new platform::Label(text);
    label->setFont(TextStyle(TextStyle::heavy).font(11));
    label->setTextColor(QColor(0x80, 0x80, 0x80));
    host->addSubview(label);
    label->setFrame(QRectF(16, y, 300, 16));
    return label;
}

} // namespace

// Saves four pictures for each of the two device sizes: the controls, the paging footer, and the
// pull-to-refresh header armed and refreshing. It is made to be looked at; the few checks confirm
// that the screen had reached the state its picture is meant to show.
TEST(ControlsGallery, CommonControlsPagingFooterAndPullToRefresh)
{
    EnglishNumbers english;
    AnimationClock::setMode(AnimationClock::Mode::manual);
    const QList<std::pair<QString, QSizeF>> devices = { { "phone", QSizeF(390, 640) }, { "tablet", QSizeF(768, 640) } };
    for (const auto& [device, size] : devices) {
        SCOPED_TRACE(device.toStdString());
        // The controls, row by row.
        platform::View host(QRectF(QPointF(), size));
        host.setBackgroundColor(Qt::white);
        // The running top edge: each section draws at y and then adds its own height and gap, so a
        // new section moves all those after it.
        double y = 12;
        caption(&host, QStringLiteral("STATUS PILLS"), y);
        double x = 16;
        y += 22;
        for (const ListingStatusCode status : { ListingStatusCode::active, ListingStatusCode::acceptedOffer,
                 ListingStatusCode::underContract, ListingStatusCode::sold, ListingStatusCode::rented,
                 ListingStatusCode::expired, ListingStatusCode::temporarilyOffMarket }) {
            auto* pill = new PaddingLabel;
            host.addSubview(pill);
            pill->setFrame(QRectF(x, y, 0, 0));
            // A status without a label text shows its own name instead. The frame set before has
            // no size, as the pill works out its own from the text.
            pill->setListingStatusLabel(status.labelText().value_or(status.toString()).toUpper(), 20,
                status.textColor(), status.backgroundColor());
            x = pill->frame().right() + 8;
            // Starts a new row when fewer than 110 points are left for the next pill, so beyond x
            // = 280 on the phone and 658 on the tablet. The step of 28 is the pill's height of 20
            // and a gap of 8.
            if (x > size.width() - 110) {
                x = 16;
                y += 28;
            }
        }
        y += 40;
        caption(&host, QStringLiteral("LABEL WEIGHTS"), y);
        y += 20;
        x = 16;
        for (const auto& [weight, name] : { std::pair { TextStyle::heavy, "Heavy" }, { TextStyle::medium, "Medium" },
                 { TextStyle::light, "Light" }, { TextStyle::lightest, "Lightest" } }) {
            auto* label = new VeltmoorLabel;
            label->setTextWeight(weight);
            label->setFontSize(18);
            label->setText(QString::fromUtf8(name));
            host.addSubview(label);
            // Four labels of 88 points at steps of 90 end at 16 + 270 + 88 = 374, which still fits
            // the phone's 390.
            label->setFrame(QRectF(x, y, 88, 26));
            x += 90;
        }
        y += 44;
        caption(&host, QStringLiteral("CHECK BOXES"), y);
        y += 20;
        for (const bool on : { true, false }) {
            auto* box = new VeltmoorCheckBox(QRectF(on ? 16 : 196, y, 170, 26));
            box->checkboxHeight = 14;
            box->text = on ? QStringLiteral("INTERNAL LINK") : QStringLiteral("EXTERNAL LINK");
            box->baseCheckboxColor = QColor(0xB0, 0xB0, 0xB0);
            host.addSubview(box);
            // Comes after the fields above, because assigning the state is what brings them into
            // view.
            box->setCheckboxSelected(on);
        }
        y += 44;
        caption(&host, QStringLiteral("COUNTING LABEL"), y);
        y += 20;
        auto* count = new CountingLabel;
        count->setFont(TextStyle(TextStyle::heavy).font(28));
        count->setTextColor(Constants::Colors::tradewindColor());
        host.addSubview(count);
        count->setFrame(QRectF(16, y, 240, 36));
        count->countFrom(0, 1234567, 1.0, CountingLabel::AnimationType::easeOut, CountingLabel::CountingType::int_);
        // 100 ms past the end of the count, so the picture shows the final number and not one on
        // the way.
        AnimationClock::advance(1100);
        EXPECT_EQ(count->text(), QStringLiteral("1,234,567"));
        y += 52;
        caption(&host, QStringLiteral("LINK PILLS AND SEND BUTTON"), y);
        y += 22;
        x = 16;
        platform::View* previous = nullptr;
        for (const char* title : { "Floor plans", "Virtual tour", "Offering plan" }) {
            auto* link = new VeltmoorButton;
            host.addSubview(link);
            // The first pill hangs on the host's left edge and the others on the pill before them.
            // Their widths depend on their titles, so fixed positions could overlap.
            if (previous)
                anchors::pin(link, anchors::Attribute::left, previous, anchors::Attribute::right, 10);
            else
                anchors::pinEdge(link, anchors::Attribute::left, &host, 16);
            anchors::pinEdge(link, anchors::Attribute::top, &host, y);
            anchors::setSize(link, anchors::Attribute::height, 30);
            link->set(QString::fromUtf8(title), QUrl(QStringLiteral("https://example.com")));
            previous = link;
        }
        y += 42;
        auto* send = new VeltmoorActionButton(QRectF(16, y, 56, 56));
        // The radius is set by hand to half of 56, to keep this larger button round.
        send->radius = 28;
        host.addSubview(send);
        y += 72;
        caption(&host, QStringLiteral("CIRCLE BUTTONS, WITH AND WITHOUT RING"), y);
        y += 20;
        auto* strip = new platform::View(QRectF(0, y, size.width(), 64));
        strip->setBackgroundColor(QColor(0x5B, 0x6B, 0x73));
        host.addSubview(strip);
        x = 16;
        for (const auto& [icon, ring] :
            { std::pair { "plane", true }, { "arrow_down", true }, { "plane", false }, { "arrow_down", false } }) {
            auto* circle = new CircleButton(QRectF(x, 14, 36, 36));
            circle->border = ring;
            circle->icon = UIImage::named(QString::fromUtf8(icon));
            strip->addSubview(circle);
            // Called after ring and icon are set, since neither shows until the button is styled.
            UIConstants::FloatingButton::Setup(circle);
            x += 56;
        }
        // After four circles x is 240. The phone has 390 - 240 - 22 = 128 points left, which keeps
        // a margin of 16 on the right; the tablet has more than enough, so the width stops at 150.
        auto* sort = new CircleButton(QRectF(x + 6, 14, std::min(150.0, size.width() - x - 22), 36));
        sort->setTitle(QStringLiteral("SORT"));
        sort->setTitleColor(Qt::white);
        sort->setTitleFont(TextStyle(TextStyle::heavy).font(13));
        strip->addSubview(sort);
        UIConstants::SortButton::Setup(sort);
        host.show();
        // Resolves the anchors of the link pills, which have no frame until then.
        host.layoutIfNeeded();
        testsupport::saveToGallery(&host, QStringLiteral("common-controls-%1.png").arg(device));

        // A list loading its next page.
        {
            GalleryList screen;
            screen.view()->setFrame(QRectF(QPointF(), QSizeF(size.width(), 480)));
            screen.view()->setBackgroundColor(Qt::white);
            Rows rows;
            auto* table = new platform::TableView(QRectF(0, 0, size.width(), 480));
            table->setDataSource(&rows);
            table->registerCellClass<platform::TableViewCell>(QStringLiteral("row"));
            table->setRowHeight(50);
            screen.view()->addSubview(table);
            screen.setInfiniteTableView(table);
            table->reloadData();
            screen.showFooterLoading(true);
            // Brings the content size up to date, which the next line reads in order to scroll to
            // the very end, where the loading footer is. The rows alone would give 700 - 480 =
            // 220.
            table->layoutIfNeeded();
            table->setContentOffset(QPointF(0, table->contentSize().height() - 480));
            screen.view()->show();
            table->layoutIfNeeded();
            AnimationClock::advance(200);
            testsupport::saveToGallery(screen.view(), QStringLiteral("paging-footer-%1.png").arg(device));
            // rows is declared after screen and so is destroyed before it, while the table still
            // exists. The table must let go of its data source first.
            table->setDataSource(nullptr);
        }

        // Pulling a list down to refresh it: armed, then refreshing.
        {
            platform::View frame(QRectF(QPointF(), QSizeF(size.width(), 420)));
            frame.setBackgroundColor(Qt::white);
            Rows rows;
            auto* table = new platform::TableView(QRectF(0, 0, size.width(), 420));
            table->setDataSource(&rows);
            table->registerCellClass<platform::TableViewCell>(QStringLiteral("row"));
            table->setRowHeight(50);
            frame.addSubview(table);
            table->reloadData();
            // The callback does nothing, so the refresh goes on until endRefreshing() is called
            // below and both states can be caught.
            auto* header = new CustomHeader(CustomHeader::defaultHeight, [] {});
            table->setRefreshHeader(header);
            header->setFrame(QRectF(header->frame().topLeft(), QSizeF(size.width(), CustomHeader::defaultHeight)));
            header->setupRefreshItems();
            frame.show();
            table->beginDrag();
            // The drag is held, not released, while the first picture is taken; letting go would
            // start the refresh at once.
            table->dragTo(QPointF(0, 700));
            EXPECT_TRUE(header->arrowPointsUp());
            table->layoutIfNeeded();
            testsupport::saveToGallery(&frame, QStringLiteral("pull-to-refresh-armed-%1.png").arg(device));
            table->endDrag({});
            // Gives the header time to settle after the release. It must still be refreshing, or
            // the next picture would show the wrong state.
            AnimationClock::advance(1200);
            ASSERT_TRUE(header->isRefreshing());
            table->layoutIfNeeded();
            testsupport::saveToGallery(&frame, QStringLiteral("pull-to-refresh-refreshing-%1.png").arg(device));
            // Ends the refresh and lets its closing animation run out before the table and its
            // rows are taken down.
            header->endRefreshing();
            AnimationClock::advance(1000);
            table->setDataSource(nullptr);
        }
    }
    // The clock mode is shared with the tests that run later in this process.
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}
