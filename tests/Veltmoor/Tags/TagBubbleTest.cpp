// Tag bubbles and their one-row container: the bubble's geometry by title and type, the row's title
// order, the 80 % rule with the full width for the last bubble held, the count of what does not fit,
// the shift on an insertion, the reflow after a removal, the height requests, the delete tap (offline
// too), and the gallery picture of bubbles and strips.
#include "Veltmoor/Tags/TagBubbleContainer.h"

#include "Veltmoor/App/DeviceManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"

#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;

struct Host : TagBubbleContainerDelegate
{
    QStringList removed;
    QList<double> heights;
    void removedTagWith(const QString& identifier) override { removed << identifier; }
    void willChangeContainerHeightTo(double height) override { heights << height; }
};

struct BubbleHost : TagBubbleDelegate
{
    QStringList asked;
    void shouldRemoveTagBubbleWith(const QString& identifier) override { asked << identifier; }
};

class TagBubbles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    }
    void TearDown() override
    {
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }

    // The titles of the bubbles shown, left to right.
    static QStringList shown(const TagBubbleContainer& c)
    {
        QStringList titles;
        for (const TagBubble* b : c.displayedTags())
            titles << b->title.value_or(QString());
        return titles;
    }
    static QStringList held(const TagBubbleContainer& c)
    {
        QStringList titles;
        for (const TagBubble* b : c.tags())
            titles << b->title.value_or(QString());
        return titles;
    }
    static double width(const QString& title, TagContext type = TagContext::Standard)
    {
        TagBubble probe(title, QStringLiteral("probe"), 0, 0, 0, type);
        return probe.frame().width();
    }
};

TEST_F(TagBubbles, GeometryByTitleAndType)
{
    const QString thirtyFive(35, u'a');
    const QString thirtySix(36, u'b');
    // Composed characters: each "é" is two code units, each flag four.
    const QString composed = QString::fromUtf8("e\u0301").repeated(36);
    struct Case
    {
        QString title;
        QString shownText;
    };
    const QList<Case> cases {
        { QString(), QString() },
        { QStringLiteral("Open house"), QStringLiteral("OPEN HOUSE") },
        { thirtyFive, thirtyFive.toUpper() },
        { thirtySix, QString(35, u'B') + QStringLiteral("...") },
        { composed, QString::fromUtf8("E\u0301").repeated(35) + QStringLiteral("...") },
        { QStringLiteral("🏠🏠"), QStringLiteral("🏠🏠") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        for (const TagContext type : { TagContext(TagContext::Standard), TagContext(TagContext::System) }) {
            TagBubble bubble(c.title, QStringLiteral("id-") + c.title, 3, 4, 100, type);
            ASSERT_TRUE(bubble.titleLabel);
            EXPECT_EQ(bubble.titleLabel->text(), c.shownText);
            EXPECT_EQ(bubble.title, c.title);
            EXPECT_EQ(bubble.maxLabelWidth, 100);
            EXPECT_EQ(bubble.frame().height(), TagBubble::Height);
            EXPECT_EQ(bubble.frame().topLeft(), QPointF(3, 4));
            const double label = bubble.titleLabel->frame().width();
            const bool standard = type == TagContext::Standard;
            EXPECT_EQ(bubble.frame().width(), label + (standard ? 34 : 20));
            EXPECT_EQ(bubble.titleLabel->frame().x(), standard ? 24 : 10);
            EXPECT_EQ(bubble.titleLabel->frame().y(), 4);
            // The user's own tag has its delete target, named by the title as given.
            EXPECT_EQ(bubble.deleteButton() != nullptr, standard);
            if (standard) {
                EXPECT_EQ(bubble.deleteButton()->accessibilityIdentifier(), QStringLiteral("DeleteTagBubbleButton-") + c.title);
                EXPECT_EQ(bubble.deleteButton()->frame(), QRectF(-3, -3, 26, 56));
            }
        }
    }
    // An empty title: the insets alone.
    EXPECT_EQ(width(QString()), 34);
    EXPECT_EQ(width(QString(), TagContext::System), 20);
}

TEST_F(TagBubbles, ALabelWiderThanTheScreenShrinksToIt)
{
    const double widest = TagBubble::MaxLabelWidth();
    EXPECT_EQ(widest, 390);
    const QString wide = QString(35, u'W');
    // Thirty-five capitals fit a phone; make the screen narrow so they do not.
    DeviceManager::sharedInstance().setScreenWidth(120);
    TagBubble bubble(wide, QStringLiteral("wide"));
    EXPECT_EQ(bubble.titleLabel->frame().width(), 120);
    EXPECT_TRUE(bubble.titleLabel->adjustsFontSizeToFitWidth());
    EXPECT_EQ(bubble.frame().width(), 154);
    TagBubble system(wide, QStringLiteral("wide"), 0, 0, 0, TagContext::System);
    EXPECT_EQ(system.frame().width(), 140);
    DeviceManager::sharedInstance().reset();
}

TEST_F(TagBubbles, TheDeleteTapAsksTheDelegateOnce)
{
    BubbleHost host;
    TagBubble bubble(QStringLiteral("Loft"), QStringLiteral("7"));
    bubble.xButtonTapped(); // no delegate: nothing
    bubble.delegate = &host;
    bubble.xButtonTapped();
    EXPECT_EQ(host.asked, QStringList { "7" });
    // A system bubble has no target to tap.
    TagBubble system(QStringLiteral("Sold"), QStringLiteral("8"), 0, 0, 0, TagContext::System);
    EXPECT_FALSE(system.deleteButton());
}

TEST_F(TagBubbles, ContainerFramesAndParts)
{
    struct Case
    {
        double height;
        bool collapse;
        double startHeight;
        double originalHeight;
        bool emptyLabel;
    };
    const QList<Case> cases {
        { 20, true, 0, 34, false },
        { 20, false, 34, 34, true },
        { 50, true, 50, 50, false },
        { 50, false, 50, 50, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        TagBubbleContainer container(QRectF(5, 6, 300, c.height), c.collapse);
        EXPECT_EQ(container.frame(), QRectF(5, 6, 300, c.startHeight));
        EXPECT_EQ(container.originalFrame(), QRectF(5, 6, 300, c.originalHeight));
        EXPECT_EQ(container.noTagsLabel() != nullptr, c.emptyLabel);
        container.addOverflowLabel();
        EXPECT_EQ(container.overflowLabel()->frame().x(), 243);
        EXPECT_EQ(container.overflowLabel()->frame().width(), 57);
    }
}

TEST_F(TagBubbles, BubblesStandInTitleOrder)
{
    TagBubbleContainer c(QRectF(0, 0, 1000, 34), false, QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
    c.addOverflowLabel();
    EXPECT_TRUE(c.addTagWith(QStringLiteral("banana"), QStringLiteral("1"), TagContext::Standard));
    EXPECT_TRUE(c.addTagWith(QStringLiteral("Apple"), QStringLiteral("2"), TagContext::Standard));
    EXPECT_TRUE(c.addTagWith(QStringLiteral("cherry"), QStringLiteral("3"), TagContext::System));
    EXPECT_TRUE(c.addTagWith(QStringLiteral("apple"), QStringLiteral("4"), TagContext::Standard));
    EXPECT_FALSE(c.addTagWith(QStringLiteral("Other"), QStringLiteral("3"), TagContext::Standard));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(held(c), (QStringList { "Apple", "apple", "banana", "cherry" }));
    EXPECT_EQ(shown(c), held(c));
    EXPECT_TRUE(c.noTagsLabel()->isHiddenView());
    // Left to right, 7 apart, centred in the row.
    double x = 7;
    for (const TagBubble* b : c.displayedTags()) {
        EXPECT_EQ(b->frame().x(), x);
        EXPECT_EQ(b->frame().y(), 7);
        EXPECT_EQ(b->alpha(), 1);
        x = b->frame().right() + 7;
    }
    EXPECT_EQ(c.overflowLabel()->text(), QString());
}

// A row 300 wide: bubbles end by 233, the last one held by 293.
TEST_F(TagBubbles, RowLayouts)
{
    // Titles of one width each, so the arithmetic is plain.
    const QString t = QStringLiteral("MMMM");
    const double w = width(t);
    ASSERT_GT(w, 30);
    // How many bubbles of width w fit in front of the count, and how many when the last may use it all.
    const int fitting = int((0.8 * 300 - 7) / (w + 7));
    ASSERT_GE(fitting, 1);
    for (const int count : { 1, fitting, fitting + 1, fitting + 3 }) {
        SCOPED_TRACE(count);
        TagBubbleContainer c(QRectF(0, 0, 300, 34));
        c.addOverflowLabel();
        for (int i = 0; i < count; ++i)
            c.addTagWith(t + QString::number(i), QString::number(i), TagContext::Standard);
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        for (const TagBubble* b : c.displayedTags()) {
            const bool last = b == c.tags().last();
            EXPECT_LE(b->frame().right() + 7, last ? 300 : 240);
            EXPECT_EQ(b->parentWidget(), &c);
        }
        for (const TagBubble* b : c.tags()) {
            if (!c.displayedTags().contains(const_cast<TagBubble*>(b))) {
                EXPECT_FALSE(b->parentWidget());
            }
        }
        EXPECT_EQ(c.overflow(), int(c.tags().size() - c.displayedTags().size()));
        EXPECT_EQ(c.overflowLabel()->text(), c.overflow() > 0 ? QStringLiteral("+%1 More").arg(c.overflow()) : QString());
    }
}

TEST_F(TagBubbles, AnInsertionShiftsTheRowAndPushesOut)
{
    TagBubbleContainer c(QRectF(0, 0, 300, 34));
    c.addOverflowLabel();
    for (int i = 0; i < 8; ++i)
        c.addTagWith(QStringLiteral("m%1 tag").arg(i), QString::number(i), TagContext::Standard);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    const int before = c.overflow();
    ASSERT_GT(before, 0);
    const QList<TagBubble*> standing = c.displayedTags();
    const QRectF firstBefore = standing.first()->frame();
    // First of all: everything shown moves right; what no longer fits leaves.
    ASSERT_TRUE(c.addTagWith(QStringLiteral("a first"), QStringLiteral("a"), TagContext::Standard));
    TagBubble* inserted = c.tags().first();
    // Targets are read at once.
    EXPECT_EQ(inserted->frame().x(), 7);
    EXPECT_EQ(standing.first()->frame().x(), firstBefore.x() + inserted->frame().width() + 7);
    EXPECT_EQ(c.displayedTags().first(), inserted);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_GE(c.overflow(), before);
    EXPECT_EQ(c.overflow(), int(c.tags().size() - c.displayedTags().size()));
    for (const TagBubble* b : c.displayedTags()) {
        EXPECT_LE(b->frame().right(), 300);
    }

    // After a bubble that is itself counted: nothing new shows, the count grows by one.
    const QList<TagBubble*> shownNow = c.displayedTags();
    const int counted = c.overflow();
    ASSERT_TRUE(c.addTagWith(QStringLiteral("m7 tag b"), QStringLiteral("z"), TagContext::Standard));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(c.displayedTags(), shownNow);
    EXPECT_EQ(c.overflow(), counted + 1);
}

TEST_F(TagBubbles, RemovalReflowsAndTheEmptyTextReturns)
{
    Host host;
    TagBubbleContainer c(QRectF(0, 0, 300, 34), false, QStringLiteral("TAP TO ADD TAGS TO THIS BUILDING"));
    c.delegate = &host;
    c.addOverflowLabel();
    for (int i = 0; i < 8; ++i)
        c.addTagWith(QStringLiteral("m%1 tag").arg(i), QString::number(i), TagContext::Standard);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    const int counted = c.overflow();
    ASSERT_GT(counted, 0);
    const QList<TagBubble*> standing = c.displayedTags();
    ASSERT_GE(standing.size(), 2);
    const double firstX = standing.at(0)->frame().x();
    EXPECT_TRUE(c.removeTagWith(QStringLiteral("0")));
    EXPECT_FALSE(c.removeTagWith(QStringLiteral("0")));
    EXPECT_FALSE(c.removeTagWith(QStringLiteral("unknown")));
    // The next one slides into the first place; a counted one comes in at the end.
    EXPECT_EQ(standing.at(1)->frame().x(), firstX);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_LT(c.overflow(), counted);
    for (int i = 1; i < 8; ++i)
        c.removeTagWith(QString::number(i));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_TRUE(c.tags().isEmpty());
    EXPECT_FALSE(c.noTagsLabel()->isHiddenView());
    EXPECT_EQ(c.noTagsLabel()->alpha(), 1);
    EXPECT_EQ(c.overflowLabel()->text(), QString());
    // A non-collapsing container asks for no height.
    EXPECT_TRUE(host.heights.isEmpty());
}

TEST_F(TagBubbles, ACollapsingContainerAsksForItsHeight)
{
    Host host;
    TagBubbleContainer c(QRectF(0, 0, 300, 20), true);
    c.delegate = &host;
    // Open before the first bubble shows, closed when nothing shows.
    c.addTagWith(QStringLiteral("one"), QStringLiteral("1"), TagContext::Standard);
    EXPECT_EQ(host.heights, QList<double> { 34 });
    c.removeTagWith(QStringLiteral("1"));
    EXPECT_EQ(host.heights, (QList<double> { 34, 0 }));
    // A bubble too wide for the row is held, counted, and the container stays closed.
    host.heights.clear();
    TagBubbleContainer narrow(QRectF(0, 0, 40, 34), true);
    narrow.delegate = &host;
    EXPECT_TRUE(narrow.addTagWith(QStringLiteral("a long title"), QStringLiteral("x"), TagContext::Standard));
    EXPECT_EQ(narrow.overflow(), 1);
    EXPECT_EQ(host.heights, (QList<double> { 34, 0 }));
    narrow.clear();
    EXPECT_TRUE(narrow.tags().isEmpty());
    EXPECT_EQ(host.heights.last(), 0);
}

TEST_F(TagBubbles, ADeleteTapRemovesAndTellsTheHostUnlessOffline)
{
    Host host;
    TagBubbleContainer c(QRectF(0, 0, 390, 34));
    c.delegate = &host;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    c.addTagWith(QStringLiteral("Loft"), QStringLiteral("7"), TagContext::Standard);
    c.addTagWith(QStringLiteral("Sold"), QStringLiteral("8"), TagContext::System);
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    TagBubble* loft = c.bubbleWith(QStringLiteral("7"));
    ASSERT_TRUE(loft);

    // Offline nothing happens and nothing is said.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    uitest::click(loft, QPointF(8, 10));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_TRUE(host.removed.isEmpty());
    EXPECT_TRUE(c.bubbleWith(QStringLiteral("7")));

    // Online a click on the bubble's left end, through the window, removes it.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    uitest::click(loft, QPointF(8, 10));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(host.removed, QStringList { "7" });
    EXPECT_EQ(c.identifiers(), QStringList { "8" });
    // The system bubble's left end does nothing.
    uitest::click(c.bubbleWith(QStringLiteral("8")), QPointF(8, 10));
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(host.removed, QStringList { "7" });
}

// ---- Gallery: tag-bubbles-phone.png and -tablet.png

TEST_F(TagBubbles, Gallery)
{
    for (const bool phone : { true, false }) {
        platform::Device::configure(phone ? platform::DeviceProfile::phone() : platform::DeviceProfile::tablet());
        DeviceManager::sharedInstance().reset();
        const double width = phone ? 390 : 420;
        platform::View sheet;
        sheet.setBackgroundColor(Qt::white);
        sheet.setFrame(QRectF(0, 0, width, 260));
        double y = 10;
        auto strip = [&](const QStringList& titles, const QString& empty, TagContext type = TagContext::Standard) {
            auto* c = new TagBubbleContainer(QRectF(0, y, width, 34), false, empty, &sheet);
            c->addOverflowLabel();
            int i = 0;
            for (const QString& title : titles) {
                // Every third bubble is a system tag.
                const TagContext context = (i + 1) % 3 == 0 ? TagContext(TagContext::System) : type;
                c->addTagWith(title, QString::number(i), context);
                ++i;
            }
            c->show();
            y += 44;
        };
        strip({ QStringLiteral("Favourites"), QStringLiteral("Open house"), QStringLiteral("Sold") }, {});
        strip({ QStringLiteral("A title far longer than thirty-five characters in all") }, {});
        // Added in title order: each one appended, the count in the right fifth.
        strip({ QStringLiteral("Corner"), QStringLiteral("Doorman"), QStringLiteral("Garden"), QStringLiteral("Gym"),
                  QStringLiteral("Loft"), QStringLiteral("Pool"), QStringLiteral("Roof"), QStringLiteral("Views") },
            {});
        strip({}, QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
        strip({}, QStringLiteral("TAP TO ADD TAGS TO THIS BUILDING"));
        testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
        const QString folder = testsupport::galleryFolder();
        EXPECT_TRUE(sheet.grab().save(folder + QStringLiteral("tag-bubbles-%1.png").arg(phone ? "phone" : "tablet")));
    }
}

} // namespace
