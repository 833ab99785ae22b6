#include "VeltmoorUI/ReportProgressView.h"

#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/ProgressStepView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"

namespace anchors = platform::AnchorLayout;

void ReportProgressView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("ReportProgressView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto* stack = new platform::StackView(content);
        stack->setAxis(platform::StackView::Axis::horizontal);
        stack->setAlignment(platform::StackView::Alignment::center);
        stack->setDistribution(platform::StackView::Distribution::equalSpacing);
        anchors::pinEdges(stack, content, { 0, 20, 0, 20 });
        if (auto* view = qobject_cast<ReportProgressView*>(owner))
            view->stackView = stack;
        return content;
    });
}

ReportProgressView::ReportProgressView(QWidget* parent)
    : platform::View(parent)
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this);
}

ReportProgressView::ReportProgressView(const QStringList& titles, QWidget* parent)
    : ReportProgressView(parent)
{
    set(titles);
}

void ReportProgressView::set(const QStringList& newTitles)
{
    titles = newTitles;
    UIStackViewExtension::removeAllArrangedSubviews(stackView);
    stepViews.clear();
    for (int i = 0; i < titles.size(); ++i) {
        auto* step = new ProgressStepView(QString(), i + 1);
        step->set(State::waiting);
        stackView->addArrangedSubview(step);
        stepViews << step;
    }
}

void ReportProgressView::showEditingProgress(int index, bool animated)
{
    for (int i = 0; i < stepViews.size(); ++i) {
        ProgressStepView* step = stepViews.at(i);
        // The text comes first: the current step's width is measured from it.
        if (i < index) {
            step->set(QString());
            step->set(State::finished);
        } else if (i == index) {
            step->set(titles.value(i));
            step->set(State::editing);
        } else {
            step->set(QString());
            step->set(State::waiting);
        }
    }
    platform::animate(animated ? 0.3 : 0, [this] { layoutIfNeeded(); });
}
