/*
 * Builds the widgets the steps have in common and finds the flow a step belongs to. Titles and
 * buttons are made without frames; a step places its titles by name through layoutTitle on each
 * layout pass and its buttons itself.
 */
#include "Veltmoor/MyListings/NewListingStepViews.h"

#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/MyListings/NewListingFeatureGrid.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"

namespace NewListingStepViews {

NewListingContainerViewController* containerOf(const platform::ViewController* step)
{
    // The cast gives null both for a step without a parent and for one whose parent is some other
    // controller, so callers have to test the result. The step itself must not be null.
    return qobject_cast<NewListingContainerViewController*>(step->parentViewController());
}

platform::View* makeRoot()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    return root;
}

void layoutTitle(platform::View* root, const QString& objectName, const QRectF& frame)
{
    // Only direct children are searched, so a label of the same name deeper in the tree is left
    // alone. An unknown name is ignored.
    if (auto* title = root->findChild<platform::Label*>(objectName, Qt::FindDirectChildrenOnly))
        title->setFrame(frame);
}

platform::Label* addTitle(platform::View* root, const QString& objectName, const QString& text)
{
    auto* label = new platform::Label(root);
    label->setObjectName(objectName);
    label->setText(text);
    label->setFont(UIFont::boldFont(15));
    return label;
}

platform::Button* addButton(platform::View* root, const QString& title, std::function<void()> tapped)
{
    auto* button = new platform::Button(title, platform::Button::Type::system, root);
    button->setTitleFont(UIFont::boldFont(15));
    // This overload calls the function unguarded: it must not be empty, and whatever it captures
    // has to outlive the button or be checked inside it.
    button->addTarget(platform::ControlEvent::touchUpInside,
        [tapped = std::move(tapped)](platform::Control*) { tapped(); });
    return button;
}

platform::CollectionView* addFeatureGrid(platform::View* root, NewListingFeatureGrid& grid)
{
    // The plain flow layout only serves to construct the view; attach replaces it with the grid's
    // own.
    auto* collection = new platform::CollectionView(std::make_unique<platform::CollectionViewFlowLayout>(), root);
    collection->setObjectName(QStringLiteral("featureGrid"));
    collection->setBackgroundColor(Qt::white);
    grid.attach(collection);
    return collection;
}

} // namespace NewListingStepViews
