#include "Veltmoor/Search/SearchBar.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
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
    EXPECT_EQ(bar.searchTextField()->placeholder(), QStringLiteral(" \u2020  Search clients"));

    // A mark anywhere counts.
    bar.setPlaceholder(QStringLiteral("Sales \u2020  2019"));
    EXPECT_EQ(bar.placeholder(), QStringLiteral("Sales \u2020  2019"));
    // A dagger without its blanks is not the mark.
    bar.setPlaceholder(QStringLiteral("\u2020"));
    EXPECT_EQ(bar.placeholder(), QStringLiteral(" \u2020  \u2020"));

    bar.setPlaceholder(std::nullopt);
    EXPECT_FALSE(bar.placeholder().has_value());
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
