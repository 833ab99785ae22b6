#include "VeltmoorUI/ListingInfoView.h"

#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

// The grey bar between two items of a line; its size is its own, so the line keeps it at 1 x 13.
class LineSeparator : public platform::View
{
public:
    LineSeparator()
    {
        setBackgroundColor(UIColor::lightGray230());
        anchors::setSize(
            this, QSizeF(UILabelExtension::listingSeparatorWidth, UILabelExtension::listingSeparatorHeight));
    }
    QSizeF intrinsicContentSize() const override
    {
        return QSizeF(UILabelExtension::listingSeparatorWidth, UILabelExtension::listingSeparatorHeight);
    }
};

} // namespace

void ListingInfoView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("ListingInfoView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto* vertical = new platform::StackView(content);
        vertical->setAxis(platform::StackView::Axis::vertical);
        vertical->setAlignment(platform::StackView::Alignment::leading);
        vertical->setDistribution(platform::StackView::Distribution::fillEqually);
        vertical->setSpacing(4);
        anchors::pinEdges(vertical, content);
        QList<platform::StackView*> lines;
        for (int i = 0; i < 3; ++i) {
            auto* line = new platform::StackView;
            line->setAxis(platform::StackView::Axis::horizontal);
            line->setAlignment(platform::StackView::Alignment::center);
            vertical->addArrangedSubview(line);
            lines << line;
        }
        if (auto* view = qobject_cast<ListingInfoView*>(owner)) {
            view->verticalStackView = vertical;
            view->stackView1 = lines[0];
            view->stackView2 = lines[1];
            view->stackView3 = lines[2];
        }
        return content;
    });
}

ListingInfoView::ListingInfoView(QWidget* parent)
    : platform::View(parent)
{
}

void ListingInfoView::setupSubview()
{
    UIViewExtension::loadNib(this, QStringLiteral("ListingInfoView"));
    resetStackView();
}

void ListingInfoView::resetStackView()
{
    for (platform::StackView* line : { stackView1, stackView2, stackView3 }) {
        UIStackViewExtension::removeAllArrangedSubviews(line);
        line->setDistribution(platform::StackView::Distribution::equalSpacing);
        line->setSpacing(UIStackViewExtension::listingSpacing);
    }
}

void ListingInfoView::recycleStackView()
{
    platform::StackView* const lines[] = { stackView1, stackView2, stackView3 };
    for (int i = 0; i < 3; ++i) {
        platform::StackView* line = lines[i];
        if (!line)
            continue;
        // What the line showed goes in front of what it left over before, so a line as long as
        // before gets back its own views in their order.
        QList<QPointer<platform::Label>> labels;
        QList<QPointer<QWidget>> separators;
        QList<QWidget*> others;
        for (QWidget* view : line->arrangedSubviews()) {
            line->removeArrangedSubview(view);
            if (auto* label = qobject_cast<platform::Label*>(view)) {
                label->setHidden(true);
                labels.append(label);
            } else if (dynamic_cast<LineSeparator*>(view)) {
                view->setHidden(true);
                separators.append(view);
            } else {
                others << view;
            }
        }
        m_spareLabels[i] = labels + m_spareLabels[i];
        m_spareSeparators[i] = separators + m_spareSeparators[i];
        // Anything else an owner put on a line goes as resetStackView() sends it.
        for (QWidget* view : others) {
            platform::AnchorLayout::removeConstraints(view);
            if (auto* platformView = qobject_cast<platform::View*>(view))
                platformView->removeFromSuperview();
            else
                view->setParent(nullptr);
            view->deleteLater();
        }
        line->setDistribution(platform::StackView::Distribution::equalSpacing);
        line->setSpacing(UIStackViewExtension::listingSpacing);
    }
}

platform::Label* ListingInfoView::reusableLabel(int line)
{
    if (line < 1 || line > 3)
        return nullptr;
    QList<QPointer<platform::Label>>& spares = m_spareLabels[line - 1];
    while (!spares.isEmpty()) {
        if (platform::Label* label = spares.takeFirst()) {
            // Still a child of its line: shown again, it is arranged where the owner adds it.
            label->setHidden(false);
            return label;
        }
    }
    return nullptr;
}

int ListingInfoView::lineIndex(const platform::StackView* line) const
{
    if (line == stackView1)
        return 0;
    if (line == stackView2)
        return 1;
    if (line == stackView3)
        return 2;
    return -1;
}

void ListingInfoView::addLabelToLine1(platform::Label* label)
{
    label->setBackgroundColor(Qt::transparent);
    addView(label, stackView1);
}

void ListingInfoView::addLabelToLine2(platform::Label* label)
{
    label->setBackgroundColor(Qt::transparent);
    addView(label, stackView2);
}

void ListingInfoView::addLabelToLine3(platform::Label* label)
{
    label->setBackgroundColor(Qt::transparent);
    addView(label, stackView3);
}

void ListingInfoView::addView(QWidget* view, platform::StackView* line)
{
    if (!line->arrangedSubviews().isEmpty()) {
        QWidget* separator = nullptr;
        const int index = lineIndex(line);
        if (index >= 0) {
            QList<QPointer<QWidget>>& spares = m_spareSeparators[index];
            while (!separator && !spares.isEmpty())
                separator = spares.takeFirst();
        }
        if (separator)
            separator->setHidden(false);
        else
            separator = new LineSeparator;
        line->addArrangedSubview(separator);
    }
    line->addArrangedSubview(view);
}
