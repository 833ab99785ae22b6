// A screen closing while a field inside it edits: the screen's base ends the editing as it goes, and what
// the field's end sets off, through every view in between, must not reach the screen, whose own parts are
// gone by then. Each row is one road from a field to the screen through the views that forward it; each is
// first walked while the screen lives (the road is real), then once more as the screen goes. A call that
// reaches the gone screen is undefined behaviour: the sanitizers report it, and a pure method of the
// screen's interfaces reached so ends the program in any build.
#include "Veltmoor/Views/MinMax/MinMaxView.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUI/TextInputView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/WindowInput.h"

#include "support/ScreenFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <functional>

namespace {

// A screen that is the delegate and data source of the views inside it, as the app's screens are; it logs
// every call it hears.
class DelegatingScreen : public platform::ViewController,
                         public platform::TextFieldDelegate,
                         public TagListViewDataSource,
                         public TagListViewDelegate,
                         public TextInputViewDelegate,
                         public MinMaxViewDelegate
{
public:
    explicit DelegatingScreen(QStringList* log)
        : m_log(log)
    {
    }

    // TextFieldDelegate
    void textFieldDidEndEditing(platform::TextField*, EndReason) override { hear("textFieldDidEndEditing"); }

    // TagListViewDataSource, TagListViewDelegate
    int tagListViewNumberOfItems(TagListView*, int) override { return int(m_tags.size()); }
    std::optional<QString> tagListViewTextAt(TagListView*, const platform::IndexPath& path) override
    {
        return m_tags.value(path.row);
    }
    TagViewMode tagListViewTagViewModeAt(TagListView*, const platform::IndexPath&) override
    {
        return TagViewMode::labelAndButton;
    }
    void tagListViewRemoveTagAtRow(TagListView*, int) override { hear("tagListViewRemoveTagAtRow"); }
    void tagListViewEntered(TagListView*, const std::optional<QString>&) override { hear("tagListViewEntered"); }

    // TextInputViewDelegate
    QStringList tags(TextInputView*) override { return m_tags; }
    void textInputViewDidEnter(TextInputView*, const std::optional<QString>&) override
    {
        hear("textInputViewDidEnter");
    }
    void textInputViewRemoveTagAtRow(TextInputView*, int) override { hear("textInputViewRemoveTagAtRow"); }
    bool textInputViewShouldBeginEditing(TextInputView*, QWidget*) override { return true; }

    // MinMaxViewDelegate
    void minMaxView(const std::optional<QString>&, const std::optional<QString>&) override { hear("minMaxView"); }
    void minMaxView(bool) override { hear("minMaxView(bool)"); }

private:
    void hear(const char* call) { m_log->append(QLatin1String(call)); }

    QStringList* m_log;
    QStringList m_tags { QStringLiteral("ann@example.com") };
};

// Each builds its views in `parent` with `delegate` as their delegate and gives the field to edit.
using Build = platform::TextField* (*)(platform::View* parent, DelegatingScreen* delegate);

platform::View* placed(platform::View* parent, platform::View* view, const QRectF& frame)
{
    parent->addSubview(view);
    view->setFrame(frame);
    view->show();
    view->layoutIfNeeded();
    return view;
}

platform::TextField* plainField(platform::View* parent, DelegatingScreen* delegate)
{
    auto* field = new platform::TextField;
    placed(parent, field, QRectF(10, 100, 300, 40));
    field->setDelegate(delegate);
    return field;
}

// The field's delegate is its bubble, whose delegate is its cell, whose delegate is the list.
platform::TextField* typingField(TagListView* list)
{
    list->layoutIfNeeded();
    list->collectionView()->layoutIfNeeded();
    return list->searchTextField();
}

platform::TextField* tagList(platform::View* parent, DelegatingScreen* delegate)
{
    auto* list = new TagListView(QRectF(10, 100, 370, 80));
    list->dataSource = delegate;
    list->delegate = delegate;
    list->set(TagListViewMode(TagListViewMode::typeAddition));
    placed(parent, list, QRectF(10, 100, 370, 80));
    list->reloadData(false);
    return typingField(list);
}

TextInputView* titledInput(platform::View* parent, DelegatingScreen* delegate, TextInputView::subviewType type)
{
    auto* input = new TextInputView;
    input->delegate = delegate;
    placed(parent, input, QRectF(0, 100, 390, 120));
    if (type == TextInputView::subviewType::tagListView)
        input->setTagMode(TagViewMode::labelAndButton, TagListViewMode::typeAddition);
    input->setSubviewType(type);
    input->layoutIfNeeded();
    return input;
}

// One step further than the tag list: the list's delegate is a titled input, whose delegate is the screen.
platform::TextField* recipientList(platform::View* parent, DelegatingScreen* delegate)
{
    TextInputView* input = titledInput(parent, delegate, TextInputView::subviewType::tagListView);
    input->reloadTagContainerView();
    return typingField(input->tagContainerView());
}

platform::TextField* titledField(platform::View* parent, DelegatingScreen* delegate)
{
    return titledInput(parent, delegate, TextInputView::subviewType::textField)->textField;
}

platform::TextField* minMaxPair(platform::View* parent, DelegatingScreen* delegate)
{
    auto* pair = new MinMaxView(QRectF(0, 100, 358, 96));
    pair->delegate = delegate;
    pair->setViewStyle(ViewStyle::large);
    pair->setInputType(InputType::number);
    placed(parent, pair, QRectF(0, 100, 358, 96));
    return pair->minTextField.data();
}

// Clicks the field through its window; false when it does not edit.
bool edit(platform::TextField* field)
{
    uitest::waitUntilNoTapIsPending(field);
    uitest::click(field);
    return testsupport::waitUntil([&] { return field->isFirstResponder(); });
}

} // namespace

TEST(ScreenTeardown, NoRoadFromAFieldEditingAsItsScreenGoesReachesTheScreen)
{
    TagListView::registerNib();
    TextInputView::registerNib();
    struct Road
    {
        const char* name;
        Build build;
        // What the screen hears when the field ends editing while it lives.
        const char* heard;
    };
    const QList<Road> roads {
        { "a field whose delegate is the screen", plainField, "textFieldDidEndEditing" },
        { "a tag list's typing field", tagList, "tagListViewEntered" },
        { "a titled input's recipient list", recipientList, "textInputViewDidEnter" },
        { "a min-max pair's minimum", minMaxPair, "minMaxView" },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Once while the screen lives, once as it goes: each on a screen of its own, since an end of editing
        // may rebuild what holds the field.
        for (const bool screenGoes : { false, true }) {
            uitest::ScreenFixture fixture;
            fixture.screen->show();
            QStringList log;
            auto* screen = new DelegatingScreen(&log);
            fixture.show(screen);
            QPointer<platform::TextField> field = road.build(screen->view(), screen);
            ASSERT_TRUE(field);
            ASSERT_TRUE(edit(field));
            if (!screenGoes) {
                field->resignFirstResponder();
                EXPECT_TRUE(log.contains(QLatin1String(road.heard))) << log.join(u',').toStdString();
                delete screen;
                continue;
            }
            log.clear();
            delete screen;
            EXPECT_FALSE(field);
            EXPECT_EQ(log, QStringList());
        }
    }
}

// The views hold their delegates and data sources so that one that went is never asked again: each row's
// view outlives its delegate, and its field then ends editing (before, the view called the freed delegate).
TEST(ScreenTeardown, AViewForgetsADelegateThatWent)
{
    TagListView::registerNib();
    TextInputView::registerNib();
    const QList<std::pair<const char*, Build>> rows {
        { "a tag list", tagList },
        { "a titled input's recipient list", recipientList },
        { "a titled input's field", titledField },
        { "a min-max pair", minMaxPair },
    };
    for (const auto& [name, build] : rows) {
        SCOPED_TRACE(name);
        uitest::ScreenFixture fixture;
        fixture.screen->show();
        auto* root = new platform::ViewController;
        fixture.show(root);
        QStringList log;
        auto* delegate = new DelegatingScreen(&log);
        QPointer<platform::TextField> field = build(root->view(), delegate);
        ASSERT_TRUE(field);
        ASSERT_TRUE(edit(field));
        delete delegate;
        field->resignFirstResponder();
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_EQ(log, QStringList());
        delete root;
    }
}
