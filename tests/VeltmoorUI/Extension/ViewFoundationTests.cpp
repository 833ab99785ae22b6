// Nib loading, class names, frame accessors and the kit's image and bar-item factories.
#include "VeltmoorUI/BaseView.h"
#include "VeltmoorUI/Extension/CAGradientLayerExtension.h"
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"
#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"
#include "VeltmoorUI/TagListView/TagEditContainer/TagEditContainer.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUI/TextInputView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/NibRegistry.h"

#include "KitTestSupport.h"

#include <QTemporaryDir>
#include <QUrl>

using namespace UIViewExtension;

// A view of the app's own, with its own nib.
class AppBadge : public platform::View
{
public:
    // Stays null until the nib's factory, run by loadNib(), finds that its owner is an AppBadge
    // and fills it in.
    platform::View* dot = nullptr;
};

namespace {

class Foundation : public kittest::KitTest
{
};

} // namespace

TEST_F(Foundation, NamesAreBareClassNames)
{
    // The name comes from a template argument in typeName() and from the object in the other two.
    // They have to agree, since a nib is registered under this bare name, as AppBadge's is further
    // down.
    TagListView list;
    EXPECT_EQ(typeName<TagListView>(), QStringLiteral("TagListView"));
    EXPECT_EQ(nibName(&list), QStringLiteral("TagListView"));
    EXPECT_EQ(otherTypeName(&list), QStringLiteral("TagListView"));
    TagButtonView button;
    EXPECT_EQ(nibName(&button), QStringLiteral("TagButtonView"));
}

TEST_F(Foundation, EveryPublicViewIsMadeByItsQualifiedName)
{
    // Has to run before the registry is asked for any of these views. They are made by a name with
    // the module in front, such as VeltmoorUI.TagButtonView, while otherTypeName() gives the part
    // after the dot.
    VeltmoorUI::registerViews();
    for (const char* name : { "BaseView", "TagView", "TagButtonView", "TagCollectionViewCell", "TagEditContainer",
             "TagListView", "TagCollectionContainer", "TextInputView" }) {
        std::unique_ptr<QWidget> made(
            platform::NibRegistry::shared().make(VeltmoorUI::qualifiedName(QString::fromLatin1(name))));
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(otherTypeName(made.get()), QString::fromLatin1(name));
    }
    // A bubble button made by name has woken: its cover takes the taps.
    std::unique_ptr<TagButtonView> button(
        platform::NibRegistry::shared().make<TagButtonView>(QStringLiteral("VeltmoorUI.TagButtonView")));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->tagButton()->superview(), button.get());
    EXPECT_FALSE(button->button->isUserInteractionEnabled());
}

TEST_F(Foundation, LoadNibPinsTaggedClearContentAndConnectsOutlets)
{
    // Registered under the bare class name because loadNib() is handed only the object and has to
    // find the nib from its type.
    platform::NibRegistry::shared().registerNib(QStringLiteral("AppBadge"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        // Red on purpose: the alpha check below then proves that loadNib() cleared the colour, not
        // that it was clear from the start.
        content->setBackgroundColor(Qt::red);
        auto* dot = new platform::View(content);
        auto* other = new platform::View; // a second top-level object is dropped
        delete other;
        // The owner arrives as a plain QObject, and the cast gives null for any other type,
        // leaving the outlet alone. AppBadge has no Q_OBJECT macro, so qobject_cast could not be
        // used.
        if (auto* badge = dynamic_cast<AppBadge*>(owner))
            badge->dot = dot;
        return content;
    });
    AppBadge badge;
    badge.setFrame(QRectF(0, 0, 80, 30));
    // Counted beforehand so that the test does not rely on a new view having no subviews. One more
    // afterwards means that last() is the nib's content.
    const int before = int(badge.subviewViews().size());
    loadNib(&badge);
    ASSERT_EQ(int(badge.subviewViews().size()), before + 1);
    platform::View* content = badge.subviewViews().last();
    EXPECT_EQ(content->tag(), nibTag);
    EXPECT_EQ(content->backgroundColor().alpha(), 0);
    EXPECT_TRUE(badge.dot);
    badge.layoutIfNeeded();
    EXPECT_EQ(content->frame(), QRectF(0, 0, 80, 30));
    // A second size shows that the content is pinned to the edges and was not merely given the
    // first frame. It follows only after the layout pass.
    badge.setFrame(QRectF(0, 0, 120, 44));
    badge.layoutIfNeeded();
    EXPECT_EQ(content->frame(), QRectF(0, 0, 120, 44));
    // The registry is shared by the whole process, so the test takes its own nib out again.
    platform::NibRegistry::shared().unregisterNib(QStringLiteral("AppBadge"));
}

TEST_F(Foundation, FrameAccessors)
{
    platform::View view(QRectF(10, 20, 30, 45));
    EXPECT_DOUBLE_EQ(halfHeight(&view), 22.5);
    EXPECT_DOUBLE_EQ(halfWidth(&view), 15);
    EXPECT_EQ(size(&view), QSizeF(30, 45));
    // Moving the centre leaves the size alone: the top becomes 10 - 22.5 = -12.5, while the
    // horizontal centre stays at 10 + 15 = 25.
    setCenterY(&view, 10);
    EXPECT_DOUBLE_EQ(centerX(&view), 25);
    EXPECT_DOUBLE_EQ(centerY(&view), 10);
    // The left edge follows from half the width: 0 - 15 = -15.
    setCenterX(&view, 0);
    EXPECT_DOUBLE_EQ(x(&view), -15);
}

TEST_F(Foundation, BaseViewPrefixIsEmptyWithoutDelegate)
{
    struct Prefix : BaseViewDelegate
    {
        QString accessibilityPrefixTitle(BaseView*) override { return QStringLiteral("Beds"); }
    } prefix;
    BaseView view;
    EXPECT_EQ(view.accessibilityPrefix(), QString());
    // The view is not told of the change in any other way: the prefix is asked from the delegate
    // at the time it is read.
    view.baseDelegate = &prefix;
    EXPECT_EQ(view.accessibilityPrefix(), QStringLiteral("Beds"));
    EXPECT_EQ(BaseView::collectionViewSidePadding, 24);
}

TEST_F(Foundation, DotLineIsALineOrDotsOnWhite)
{
    // The size is in points and the image holds two pixels per point, so 2 x 40 becomes 4 x 80.
    // pixel() counts in pixels, which makes column 2 the middle.
    const auto solid = UIImageExtension::dotLine(Qt::red, 1, QSizeF(2, 40), LineStyle::line);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->size(), QSize(4, 80));
    EXPECT_EQ(solid->devicePixelRatio(), 2);
    // The line runs down the middle; the edges stay white.
    EXPECT_GT(qRed(solid->pixel(2, 40)), 200);
    EXPECT_LT(qGreen(solid->pixel(2, 40)), 120);
    EXPECT_EQ(solid->pixel(0, 40), QColor(Qt::white).rgb());

    const auto dotted = UIImageExtension::dotLine(Qt::red, 2, QSizeF(4, 40), LineStyle::dotted);
    ASSERT_TRUE(dotted);
    // The image is 8 pixels wide, so column 4 is its middle. Of the 80 pixels down that column,
    // more than 20 have to be white.
    int whiteAlongMiddle = 0;
    for (int y = 0; y < dotted->height(); ++y)
        whiteAlongMiddle += dotted->pixel(4, y) == QColor(Qt::white).rgb();
    EXPECT_GT(whiteAlongMiddle, 20); // gaps between the dots
    // An empty size gives no image at all, not an image without pixels.
    EXPECT_FALSE(UIImageExtension::dotLine(Qt::red, 1, QSizeF(0, 0), LineStyle::line));
}

TEST_F(Foundation, GradientRunsStraightDown)
{
    // The points are in unit coordinates: x is 1 at both ends and only y runs from 0 to 1, so the
    // colour changes from top to bottom alone. The frame is left empty, and the caller has to size
    // the layer.
    const auto gradient = CAGradientLayerExtension::topDownGradient(Qt::white, Qt::black);
    EXPECT_EQ(gradient->locations(), (QList<qreal> { 0, 1 }));
    EXPECT_EQ(gradient->startPoint(), QPointF(1, 0));
    EXPECT_EQ(gradient->endPoint(), QPointF(1, 1));
    EXPECT_EQ(gradient->frame(), QRectF());
}

TEST_F(Foundation, ImagesByNameAndBarItems)
{
    EXPECT_TRUE(UIImageExtension::frameworkImageNamed(QStringLiteral("addTag")));
    EXPECT_FALSE(UIImageExtension::frameworkImageNamed(QStringLiteral("pencil")));
    // A name is not a path: this one is refused although, taken from the images folder, it would
    // lead back to the addTag picture found above.
    EXPECT_FALSE(UIImageExtension::frameworkImageNamed(QStringLiteral("../images/addTag")));
    std::unique_ptr<platform::BarButtonItem> back(UIBarButtonItemExtension::backBarItem());
    EXPECT_FALSE(back->image().isNull());
    // With no folders to search, the close item is still made, only with a null image. TearDown()
    // puts the saved folders back.
    UIImage::setCatalogFolders({});
    std::unique_ptr<platform::BarButtonItem> close(UIBarButtonItemExtension::closeBarItem());
    EXPECT_TRUE(close->image().isNull());
}

TEST_F(Foundation, UrlImagesNeverWaitForTheNetwork)
{
    EXPECT_FALSE(UIImageExtension::urlString(QStringLiteral("not a url")));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dot.png"));
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(Qt::blue);
    ASSERT_TRUE(dot.save(file));
    // A local file is read within the call, so its picture is there at once; a remote address
    // yields one only if the cache already holds it.
    const auto local = UIImageExtension::urlString(QUrl::fromLocalFile(file).toString());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->size(), QSize(4, 4));

    // An address nothing answers: none now, at once.
    const QString remote = QStringLiteral("http://127.0.0.1:9/photo.png");
    EXPECT_FALSE(UIImageExtension::urlString(remote));
    // What the cache holds is given without a read.
    platform::ImageLoader::shared().store(dot, {}, platform::ImageLoader::cacheKey(QUrl(remote)), false);
    const auto cached = UIImageExtension::urlString(remote);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->size(), QSize(4, 4));
    // The loader is shared by the process. A picture left under this key would make the check for
    // no image fail if the test ran again.
    platform::ImageLoader::shared().removeImage(platform::ImageLoader::cacheKey(QUrl(remote)), false);
}
