#include "Veltmoor/Search/SearchBar.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchBar, SharedLookIsSetOnceWithAFallbackFont)
{
    // The first bar of the process makes the shared look (so this test runs first). Without the product's faces the typed text falls back to the system font rather than failing.
    UIFont::unregisterAllFaces();
    SearchBar first;
    UIFont::registerBundledFaces();
    const platform::TextAttributes look = platform::SearchBar::defaultTextAttributes();
    ASSERT_TRUE(look.font.has_value());
    EXPECT_EQ(look.font->pixelSize(), 12);
    EXPECT_EQ(look.font->family(), UIFont::systemFont(12, QFont::Normal).family());
    EXPECT_EQ(look.foregroundColor, QColor(Qt::black));
    EXPECT_EQ(look.backgroundColor, Constants::Colors::searchBarBackgroundColor());
    EXPECT_EQ(first.searchTextField()->font().pixelSize(), 12);

    // Later bars do not set it again: a change made meanwhile by the app stays.
    platform::SearchBar::defaultTextAttributes().foregroundColor = QColor(Qt::red);
    SearchBar second;
    EXPECT_EQ(platform::SearchBar::defaultTextAttributes().foregroundColor, QColor(Qt::red));
    // Plain platform bars made afterwards share the look.
    platform::SearchBar plain;
    EXPECT_EQ(plain.searchTextField()->font().pixelSize(), 12);
}

TEST(SearchBar, PlaceholderTakesTheMarkOnce)
{
    SearchBar bar;
    EXPECT_FALSE(bar.placeholder().has_value());
    EXPECT_EQ(bar.searchTextField()->placeholder(), QString());

    bar.setPlaceholder(QStringLiteral("Search clients"));
    EXPECT_EQ(bar.placeholder(), QStringLiteral(" \u2020  Search clients"));
    bar.setPlaceholder(bar.placeholder());
    EXPECT_EQ(bar.placeholder(), QStringLiteral(" \u2020  Search clients"));
    // The field shows the mark's dagger as a drawn icon (see MarkIsDrawnAsAMagnifier).
    EXPECT_EQ(bar.searchTextField()->placeholder(),
        QStringLiteral(" %1  Search clients").arg(QChar(platform::AttributedString::attachmentCharacter)));

    // A mark anywhere counts.
    bar.setPlaceholder(QStringLiteral("Sales \u2020  2019"));
    EXPECT_EQ(bar.placeholder(), QStringLiteral("Sales \u2020  2019"));
    // A dagger without its blanks is not the mark.
    bar.setPlaceholder(QStringLiteral("\u2020"));
    EXPECT_EQ(bar.placeholder(), QStringLiteral(" \u2020  \u2020"));

    bar.setPlaceholder(std::nullopt);
    EXPECT_FALSE(bar.placeholder().has_value());
}

// Pixels unlike the field's background (its top-left corner).
int inkedPixels(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != background;
    return inked;
}

QImage shown(platform::TextField& field)
{
    field.resize(200, 30);
    return field.grab().toImage();
}

TEST(SearchBar, MarkIsDrawnAsAMagnifier)
{
    SearchBar bar;
    bar.setPlaceholder(QStringLiteral("Search"));
    platform::TextField& field = *bar.searchTextField();
    EXPECT_EQ(bar.placeholder(), QStringLiteral(" \u2020  Search")) << "the stored text keeps its mark";
    EXPECT_FALSE(field.placeholder().contains(QChar(0x2020)));
    const platform::TextAttributes atMark = field.attributedPlaceholder().attributesAt(1);
    ASSERT_TRUE(atMark.attachment.has_value());
    ASSERT_FALSE(atMark.attachment->image.isNull());
    // About the height of the text it stands in.
    EXPECT_GT(atMark.attachment->displaySize().height(), 4);
    EXPECT_LE(atMark.attachment->displaySize().height(), field.font().pixelSize());

    // The mark alone: something is drawn, and it is not the dagger a field with the bare text draws.
    bar.setPlaceholder(QString());
    platform::TextField dagger;
    dagger.setFont(field.font());
    dagger.setBackgroundColor(field.backgroundColor());
    dagger.setPlaceholder(SearchBar::placeholderMark);
    platform::TextField blank;
    blank.setFont(field.font());
    blank.setBackgroundColor(field.backgroundColor());
    const QImage mark = shown(field);
    EXPECT_EQ(inkedPixels(shown(blank)), 0);
    EXPECT_GT(inkedPixels(mark), 8);
    EXPECT_NE(mark, shown(dagger));
}

TEST(SearchBar, LookIsFlatAndRepeatable)
{
    SearchBar bar;
    bar.setPlaceholder(QStringLiteral("Find"));
    const QColor grey = Constants::Colors::searchBarBackgroundColor();
    const auto check = [&] {
        EXPECT_EQ(bar.backgroundColor(), grey);
        EXPECT_EQ(bar.barTintColor(), grey);
        EXPECT_FALSE(bar.showsSearchResultsButton());
        EXPECT_EQ(bar.searchTextField()->leftViewMode(), platform::TextFieldViewMode::never);
        EXPECT_FALSE(bar.searchTextField()->isLeftViewVisible());
        EXPECT_EQ(bar.searchTextField()->backgroundColor(), grey);
        EXPECT_EQ(bar.placeholder(), QStringLiteral(" \u2020  Find"));
    };
    check();
    bar.setupViews();
    check();
}

TEST(SearchBar, CancelButtonIsApplyOnlyWhenShownAtSetUp)
{
    SearchBar later;
    later.setShowsCancelButton(true);
    EXPECT_EQ(later.cancelButton()->title(platform::ControlState::normal), QStringLiteral("Cancel"));

    later.setupViews();
    const auto title = later.cancelButton()->attributedTitle(platform::ControlState::normal);
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->string(), QStringLiteral("Apply"));
}

} // namespace

TEST(SearchBar, ClearButtonReachableOnlyWhenAsked)
{
    SearchBar bar;
    platform::Button* clear = bar.searchTextField()->clearButton();
    ASSERT_TRUE(clear);
    bar.setClearButton(true);
    EXPECT_EQ(clear->focusPolicy(), Qt::TabFocus);
    EXPECT_TRUE(clear->property("isAccessibilityElement").toBool());
    bar.setClearButton(false);
    EXPECT_EQ(clear->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(clear->property("isAccessibilityElement").toBool());
}
