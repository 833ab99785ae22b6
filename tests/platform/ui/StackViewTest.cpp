// Stack layout, toolbars and the blur view.
#include "platform/ui/StackView.h"
#include "support/Settle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VisualEffectView.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;

namespace {
// Builds small view trees in memory, forces a layout pass and compares the resulting frames,
// separator lines or pixels with numbers worked out by hand. The stack tests feed parentless views
// from box to a StackView, which becomes their Qt parent and so deletes them with itself.
// Properties are set and sizes given before layoutIfNeeded, because the geometry is read right
// after it. The toolbar test also sends mouse clicks, and the blur test reads the painted image
// instead of frames.
View* box(double w, double h)
{
    // A fixed-size view: its frame stands in for an intrinsic size.
    auto* v = new View;
    v->resize(int(w), int(h));
    return v;
}
} // namespace

TEST(StackView, DistributionsAlongTheAxis)
{
    struct Case
    {
        StackView::Distribution distribution;
        QList<double> x;
        QList<double> w;
    };
    for (const Case& c : {
             // With 300 wide and two gaps of 10, 280 is left for the views; fill keeps 20 and 30
             // and gives the last view the other 230.
             Case { StackView::Distribution::fill, { 0, 30, 70 }, { 20, 30, 230 } },
             Case { StackView::Distribution::fillEqually, { 0, 103.333, 206.667 }, { 93.333, 93.333, 93.333 } },
             Case { StackView::Distribution::fillProportionally, { 0, 60.9, 147.3 }, { 50.9, 76.4, 152.7 } },
             Case { StackView::Distribution::equalSpacing, { 0, 130, 270 }, { 20, 30, 30 } },
             Case { StackView::Distribution::equalCentering, { 0, 132.5, 270 }, { 20, 30, 30 } },
         }) {
        SCOPED_TRACE(int(c.distribution));
        StackView stack;
        stack.resize(300, 40);
        stack.setSpacing(10);
        stack.setDistribution(c.distribution);
        QList<View*> views { box(20, 10), box(30, 20), box(30, 30) };
        // Proportional: 20:30:60 of the 280 left after spacing.
        if (c.distribution == StackView::Distribution::fillProportionally)
            views[2]->resize(60, 30);
        for (View* v : views)
            stack.addArrangedSubview(v);
        stack.layoutIfNeeded();
        for (int i = 0; i < 3; ++i) {
            // A tolerance of one point leaves room for positions rounded to whole pixels.
            EXPECT_NEAR(views[i]->frame().x(), c.x[i], 1.0) << i;
            EXPECT_NEAR(views[i]->frame().width(), c.w[i], 1.0) << i;
            EXPECT_DOUBLE_EQ(views[i]->frame().height(), 40) << "fill alignment";
        }
    }
}

TEST(StackView, HiddenViewsCollapseAndSeparatorsSitBetween)
{
    StackView stack;
    stack.setAxis(StackView::Axis::vertical);
    stack.setAlignment(StackView::Alignment::center);
    stack.setSpacing(8);
    stack.setShowsSeparators(true);
    stack.resize(200, 200);
    View* a = box(100, 20);
    View* b = box(50, 30);
    View* c = box(80, 40);
    stack.addArrangedSubview(a);
    stack.addArrangedSubview(b);
    stack.addArrangedSubview(c);
    stack.setDistribution(StackView::Distribution::equalSpacing);
    // The later distribution must win: equalSpacing would put the second view at 75, fill puts it
    // at 28.
    stack.setDistribution(StackView::Distribution::fill);
    c->resize(80, 40);
    stack.layoutIfNeeded();
    // Centred across the axis, x is (200 - 50) / 2 = 75; y is the first view's 20 plus the spacing
    // of 8. The line between them is then centred in the gap from 20 to 28.
    EXPECT_EQ(b->frame(), QRectF(75, 28, 50, 30));
    ASSERT_EQ(stack.separatorRects().size(), 2);
    EXPECT_NEAR(stack.separatorRects()[0].center().y(), 24, 0.01);

    b->setHidden(true);
    testsupport::settle();
    stack.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(c->frame().y(), 28) << "the hidden view takes no room and no spacing";
    EXPECT_EQ(stack.separatorRects().size(), 1);
    // The height is read from the frame because fill may have stretched the last view beyond its
    // 40.
    EXPECT_EQ(stack.sizeThatFits({}), QSizeF(100, 20 + 8 + c->frame().height()));

    b->setHidden(false);
    stack.removeArrangedSubview(a);
    stack.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(b->frame().y(), 0);
    EXPECT_EQ(a->parentWidget(), &stack) << "removed from the arrangement, still a subview";
    stack.removeAllArrangedSubviews();
    EXPECT_TRUE(stack.arrangedSubviews().isEmpty());
}

// Fixed-length lines (a row of counters with short dividers) sit only between the views shown, also when
// one of them is hidden after the row was laid out.
TEST(StackView, FixedLengthSeparatorsSkipHiddenViews)
{
    StackView stack;
    stack.setAxis(StackView::Axis::horizontal);
    // Four views share 390 at 97.5 each; with one hidden, three take 130 each, which moves the
    // lines to 130 and 260.
    stack.setDistribution(StackView::Distribution::fillEqually);
    stack.resize(390, 100);
    QList<View*> counters;
    for (int i = 0; i < 4; ++i) {
        counters << box(50, 50);
        stack.addArrangedSubview(counters.last());
    }
    stack.setShowsSeparators(true);
    stack.setSeparatorThickness(0.5);
    stack.setSeparatorLength(50);
    stack.layoutIfNeeded();
    ASSERT_EQ(stack.separatorRects().size(), 3);

    counters[1]->setHidden(true);
    testsupport::settle();
    stack.layoutIfNeeded();
    ASSERT_EQ(stack.separatorRects().size(), 2);
    EXPECT_NEAR(stack.separatorRects()[0].center().x(), 130, 0.5);
    EXPECT_NEAR(stack.separatorRects()[1].center().x(), 260, 0.5);
    // Set again afterwards (as a screen does once its header is built), they stay where the views are.
    stack.setSeparatorLength(50);
    // No layout pass runs after the setter, so the lines must already be right when read here.
    ASSERT_EQ(stack.separatorRects().size(), 2);
    EXPECT_NEAR(stack.separatorRects()[1].center().x(), 260, 0.5);
}

TEST(Toolbar, FlexibleSpaceAndCustomViews)
{
    View root;
    root.resize(390, 44);
    auto* bar = new Toolbar(&root);
    bar->setFrame(QRectF(0, 0, 390, 44));
    auto* custom = new Label("3 of 9");
    custom->resize(60, 20);
    int done = 0;
    auto* doneItem = new BarButtonItem("Done", BarButtonItem::Style::done, [&] { ++done; });
    bar->setItems({ new BarButtonItem(custom), Toolbar::flexibleSpace(), Toolbar::fixedSpace(20), doneItem });
    root.show();
    bar->layoutIfNeeded();
    EXPECT_EQ(custom->parentWidget(), bar);
    EXPECT_EQ(custom->x(), 8);
    QWidget* button = bar->viewForItem(doneItem);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->x() + button->width(), 390 - 8) << "the flexible space takes what is left";
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    EXPECT_EQ(done, 1);
    doneItem->setEnabled(false);
    // The same button pointer is used again, so disabling the item must keep its view alive; the
    // count staying at 1 shows the handler did not run.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    EXPECT_EQ(done, 1);
}

TEST(VisualEffectView, BlursWhatLiesBehind)
{
    View root;
    root.resize(100, 100);
    root.setBackgroundColor(Qt::white);
    auto* stripe = new View(&root);
    stripe->setFrame(QRectF(0, 45, 100, 10));
    stripe->setBackgroundColor(Qt::black);
    // Added after the stripe, the blur view is stacked above it and has it as backdrop.
    auto* blur = new VisualEffectView(VisualEffectView::Effect::light, &root);
    blur->setFrame(QRectF(0, 0, 100, 100));
    root.show();
    const QImage image = root.snapshot();
    // The hard black stripe is softened: grey at its centre and some darkening just outside it.
    EXPECT_GT(qGray(image.pixel(50, 50)), 40);
    // This pixel lies five rows above the stripe and would be plain white, 255, without the blur.
    EXPECT_LT(qGray(image.pixel(50, 40)), 250);
    blur->setEffect(VisualEffectView::Effect::none);
    // With no effect the view still covers the stripe but must leave its black untouched.
    EXPECT_EQ(qGray(root.snapshot().pixel(50, 50)), 0);
}
