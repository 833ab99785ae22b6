// Renders the screen layer as it looks: a navigation stack, and a form sheet over it, on a
// phone and on a tablet. The PNGs land in gallery/ beside the test program.
#include "support/Gallery.h"
#include "support/ScreenFixture.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace platform;
using uitest::ScreenFixture;

namespace {

// A grouped list of settings-like rows: enough content to judge spacing and type.
class ListScreen : public ViewController
{
public:
    // Keeps only the data. The widgets are made in loadView, so a screen can be created and handed
    // to a navigation controller before it has a view.
    ListScreen(QString title, QStringList rows)
        : m_rows(std::move(rows))
    {
        setTitle(std::move(title));
    }

protected:
    // Builds the views without placing them, since the width and the safe area are only taken into
    // account in viewDidLayoutSubviews.
    void loadView() override
    {
        auto* root = new View;
        root->setBackgroundColor(Appearance::groupedBackground());
        setView(root);
        m_group = new View(root);
        m_group->setBackgroundColor(Qt::white);
        m_group->setCornerRadius(10);
        // Without clipping, the square ends of the rows' contents could show over the rounded
        // corners.
        m_group->setClipsToBounds(true);
        for (int i = 0; i < m_rows.size(); ++i) {
            auto* label = new QLabel(m_rows.at(i), m_group);
            label->setFont(Appearance::systemFont(17));
            m_labels.append(label);
            // Lines go between rows only: five rows get four, and the last row ends on the group's
            // own edge.
            if (i + 1 < m_rows.size()) {
                auto* line = new View(m_group);
                line->setBackgroundColor(Appearance::separator());
                m_lines.append(line);
            }
            auto* value = new QLabel(QStringLiteral("›"), m_group);
            value->setFont(Appearance::systemFont(20));
            // Alpha runs to 255 here, so 76 is about 30 percent.
            value->setStyleSheet(QStringLiteral("color: rgba(60,60,67,76);"));
            m_chevrons.append(value);
        }
    }
    // Works every frame out afresh from the current width and insets, so it can run again after
    // any resize without adding up errors.
    void viewDidLayoutSubviews() override
    {
        const double top = safeAreaInsets().top + 20;
        const double side = 16;
        const double rowHeight = 44;
        const double width = view()->width() - 2 * side;
        // The group is exactly as tall as its rows: five rows of 44 make 220.
        m_group->setFrame(QRectF(side, top, width, rowHeight * m_rows.size()));
        for (int i = 0; i < m_labels.size(); ++i) {
            // In a view 390 wide the group is 358: the label runs from 16 to 326 and the chevron
            // from 330 to 346, so long text does not reach under it.
            m_labels.at(i)->setGeometry(16, int(i * rowHeight), int(width - 48), int(rowHeight));
            m_chevrons.at(i)->setGeometry(int(width - 28), int(i * rowHeight), 16, int(rowHeight));
            if (i < m_lines.size())
                m_lines.at(i)->setFrame(QRectF(16, (i + 1) * rowHeight - 1, width - 16, 1));
        }
    }

private:
    QStringList m_rows;
    View* m_group = nullptr;
    // Labels, chevrons and lines are filled in row order, so one index serves them all.
    QList<QLabel*> m_labels;
    QList<QLabel*> m_chevrons;
    QList<View*> m_lines;
};

// The sheet's content: a heading, a text field and a note.
class FormScreen : public ViewController
{
protected:
    void loadView() override
    {
        auto* root = new View;
        root->setBackgroundColor(Appearance::groupedBackground());
        setView(root);
        m_heading = new QLabel(QStringLiteral("NAME"), root);
        m_heading->setFont(Appearance::systemFont(13));
        m_heading->setStyleSheet(QStringLiteral("color: rgba(60,60,67,153);"));
        m_field = new QLineEdit(root);
        m_field->setPlaceholderText(QStringLiteral("Saved search name"));
        m_field->setFont(Appearance::systemFont(17));
        m_note = new QLabel(QStringLiteral("You will be told when new homes match."), root);
        m_note->setFont(Appearance::systemFont(13));
        // The note has a fixed height of 40, room for a second line when the sheet is narrow.
        m_note->setWordWrap(true);
        m_note->setStyleSheet(QStringLiteral("color: rgba(60,60,67,153);"));
    }
    void viewDidLayoutSubviews() override
    {
        // With a top inset of 50, top is 74: the heading spans 74 to 92, the field 98 to 142 and
        // the note 150 to 190.
        const int top = int(safeAreaInsets().top) + 24;
        const int width = view()->width() - 32;
        m_heading->setGeometry(32, top, width, 18);
        m_field->setGeometry(16, top + 24, width, 44);
        // Starts 16 further in than the field and is 16 narrower, so both end at the same right
        // edge.
        m_note->setGeometry(32, top + 76, width - 16, 40);
    }

private:
    QLabel* m_heading = nullptr;
    QLineEdit* m_field = nullptr;
    QLabel* m_note = nullptr;
};

} // namespace

TEST(Gallery, NavigationStackWithAFormSheet)
{
    // Styles the whole application, so it comes before any screen is built.
    Appearance::applyApplicationStyle(*qApp);
    struct Case
    {
        const char* suffix;
        DeviceProfile profile;
    };
    for (const Case& c : { Case { "phone", DeviceProfile::phone() }, Case { "tablet", DeviceProfile::tablet() } }) {
        SCOPED_TRACE(c.suffix);
        // A new fixture for each device, so the tablet's picture does not start from the phone's
        // screens.
        ScreenFixture fixture(c.profile);
        auto* home = new ListScreen("Search", { "Neighborhoods", "Price", "Bedrooms" });
        auto* navigation = new NavigationController(home);
        fixture.show(navigation);
        auto* detail = new ListScreen("Saved Searches",
            { "Upper West Side", "Two bedrooms under 1.2M", "Lofts in Tribeca", "Near the park",
                "Open houses this week" });
        // The empty last argument gives the button nothing to do; it is there only to be drawn.
        detail->navigationItem()->setRightBarButtonItem(new BarButtonItem("Edit", BarButtonItem::Style::plain, {}));
        navigation->pushViewController(detail, true);
        // The push is animated, so it has to finish before the picture is taken.
        ScreenFixture::settle();
        fixture.screen->resize(fixture.screen->size());
        // Lays out from the outside in: the navigation view's size has to be final before its own
        // contents are placed.
        fixture.screen->layoutIfNeeded();
        navigation->view()->layoutIfNeeded();
        EXPECT_EQ(navigation->navigationBar()->titleText(), "Saved Searches");
        // The back button takes its text from the screen underneath, the title from the one on
        // top. These two checks are the test's only direct expectations; the pictures are for
        // looking at.
        EXPECT_EQ(navigation->navigationBar()->backButtonTitle(), "Search");
        testsupport::saveToGallery(fixture.screen.get(), QStringLiteral("platform-ui-navigation-%1.png").arg(c.suffix));

        auto* form = new FormScreen;
        form->setTitle("Save Search");
        // The form gets a navigation controller of its own, so the sheet has its own bar for
        // Cancel and Save while the one behind keeps its title.
        auto* sheetNavigation = new NavigationController(form);
        form->navigationItem()->setLeftBarButtonItem(new BarButtonItem("Cancel", BarButtonItem::Style::plain, {}));
        form->navigationItem()->setRightBarButtonItem(new BarButtonItem("Save", BarButtonItem::Style::done, {}));
        // Set on the controller being presented, not on the form inside it, and before present is
        // called.
        sheetNavigation->setModalPresentationStyle(ModalPresentationStyle::formSheet);
        detail->present(sheetNavigation, true);
        ScreenFixture::settle();
        sheetNavigation->view()->layoutIfNeeded();
        // The form is laid out after the controller around it, whose bar affects the safe area the
        // form starts from.
        form->view()->layoutIfNeeded();
        testsupport::saveToGallery(fixture.screen.get(), QStringLiteral("platform-ui-formsheet-%1.png").arg(c.suffix));
    }
}
