#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Accessibility.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

BaseSearchTableViewCell::BaseSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

void BaseSearchTableViewCell::setCellExpanded(bool expanded)
{
    m_cellExpanded = expanded;
    platform::Button* chevron = chevronUpButton();
    chevron->setImageEdgeInsets(chevronButtonImageInsets);
    UIViewExtension::rotate(chevron, expanded ? 0 : 180);
}

platform::View* BaseSearchTableViewCell::shadowView()
{
    if (!m_shadowView) {
        m_shadowView = new platform::View;
        m_shadowView->setBackgroundColor(Qt::white);
        addSubview(m_shadowView);
        pinShadowView(shadowViewInsets);
    }
    return m_shadowView;
}

platform::View* BaseSearchTableViewCell::baseView()
{
    if (!m_baseView) {
        m_baseView = new platform::View;
        m_baseView->setBackgroundColor(Qt::white);
        m_baseView->setClipsToBounds(true);
        shadowView()->addSubview(m_baseView);
        pinBaseView(baseViewInsets);
    }
    return m_baseView;
}

platform::Label* BaseSearchTableViewCell::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = new platform::Label;
        m_titleLabel->setTextColor(UIColor::gray96());
        m_titleLabel->setFont(UIFont::boldFont(13));
        m_titleLabel->setTextAlignment(platform::TextAlignment::Center);
        baseView()->addSubview(m_titleLabel);
    }
    return m_titleLabel;
}

platform::Button* BaseSearchTableViewCell::chevronUpButton()
{
    if (!m_chevronUpButton) {
        platform::View* shadow = shadowView();
        platform::Label* title = titleLabel();
        m_chevronUpButton = new platform::Button(platform::Button::Type::custom);
        if (const auto image = UIImage::named(QStringLiteral("chevronUp")))
            m_chevronUpButton->setImage(*image);
        m_chevronUpButton->setImageEdgeInsets(chevronButtonImageInsets);
        m_chevronUpButton->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { chevronUpButtonTouched(static_cast<platform::Button*>(sender)); },
            this);
        shadow->addSubview(m_chevronUpButton);
        anchors::pinEdge(m_chevronUpButton, Attribute::right, shadow, -6);
        anchors::setSize(m_chevronUpButton, Attribute::height, buttonWidth);
        m_chevronWidth = anchors::setSize(m_chevronUpButton, Attribute::width, 0);
        // Its vertical centre is the title's. The title lives in the base view, so each layout pass
        // moves this constraint to where the title stands (centreChevronOnTitle()).
        m_chevronTop = anchors::pinEdge(m_chevronUpButton, Attribute::top, shadow, 0);
        Q_UNUSED(title);
    }
    return m_chevronUpButton;
}

void BaseSearchTableViewCell::set(const QString& title)
{
    titleLabel()->setText(title);
    chevronUpButton()->setAccessibilityIdentifier(QStringLiteral("Cell Collapsible Button: ") + title);
    platform::Accessibility::setName(chevronUpButton(), title);
}

QString BaseSearchTableViewCell::accessibilityPrefixTitle(BaseView*)
{
    return titleLabel()->text();
}

void BaseSearchTableViewCell::chevronUpButtonTouched(platform::Button*)
{
    setCellExpanded(!m_cellExpanded);
    if (baseDelegate)
        baseDelegate->searchTableViewCell(this, m_cellExpanded);
}

void BaseSearchTableViewCell::layoutSubviews()
{
    platform::View* base = baseView();
    platform::View* shadow = shadowView();
    UIViewExtension::setShadowSetting(shadow, QSizeF(0, 1), UIColor::gray233());
    shadow->setCornerRadius(shadowCornerRadius);
    const QRectF before = shadow->bounds();
    platform::TableViewCell::layoutSubviews();
    // The mask is cut from the bounds this pass gave the card: cut before it, a row laid out at a
    // new width would keep the old width's mask until some later pass.
    shadow->layoutIfNeeded();
    UIViewExtension::roundCorners(base, platform::Corner::bottomLeft | platform::Corner::bottomRight, shadowCornerRadius);
    base->setClipsToBounds(true);
    centreChevronOnTitle();
    UIViewExtension::animateShadow(shadow, before, shadow->bounds());
    contentView()->setBackgroundColor(Qt::transparent);
    setBackgroundColor(Qt::transparent);
}

void BaseSearchTableViewCell::setTitleLayout(TitleLayout layout, bool showCollapsible)
{
    showCollapsibleButton(showCollapsible);
    switch (layout) {
    case TitleLayout::none:
        noneConstraints();
        break;
    case TitleLayout::centerTitle:
        centerTitleConstraints();
        break;
    case TitleLayout::top:
        topConstraints();
        break;
    case TitleLayout::topLeft:
        topLeftConstraints(false);
        break;
    case TitleLayout::topLeftFullBottomWidth:
        topLeftConstraints(true);
        break;
    case TitleLayout::centerLeft:
        centerLeftConstraints();
        break;
    }
    setNeedsLayout();
}

void BaseSearchTableViewCell::centreChevronOnTitle()
{
    if (!m_chevronUpButton)
        return;
    m_baseView->layoutIfNeeded();
    const double titleMiddle = m_baseView->frame().y() + m_titleLabel->frame().center().y();
    const double top = titleMiddle - buttonWidth / 2;
    if (m_chevronTop->constant() != top) {
        m_chevronTop->setConstant(top);
        m_shadowView->layoutIfNeeded();
    }
}

void BaseSearchTableViewCell::showCollapsibleButton(bool show)
{
    platform::Button* chevron = chevronUpButton();
    chevron->setHidden(!show);
    m_chevronWidth->setConstant(show ? buttonWidth : 0);
}

void BaseSearchTableViewCell::pinShadowView(const platform::EdgeInsets& insets)
{
    anchors::removeConstraints(m_shadowView);
    anchors::pinEdges(m_shadowView, this, insets);
}

void BaseSearchTableViewCell::pinBaseView(const platform::EdgeInsets& insets)
{
    anchors::removeConstraints(m_baseView);
    anchors::pinEdges(m_baseView, m_shadowView, insets);
}

platform::View* BaseSearchTableViewCell::takeContainer()
{
    platform::View* container = viewSource->getContainerView();
    if (container->superview() != baseView())
        baseView()->addSubview(container);
    return container;
}

double BaseSearchTableViewCell::fitTitle()
{
    platform::Label* title = titleLabel();
    title->setTextAlignment(platform::TextAlignment::Left);
    title->sizeToFit();
    return title->frame().width();
}

void BaseSearchTableViewCell::noneConstraints()
{
    if (!viewSource)
        return;
    platform::View* container = takeContainer();
    pinBaseView({});
    pinShadowView(listingShadowViewInsets);
    anchors::removeConstraints(container);
    anchors::pinEdges(container, baseView());
}

void BaseSearchTableViewCell::centerTitleConstraints()
{
    platform::Label* title = titleLabel();
    anchors::removeConstraints(title);
    anchors::pinEdges(title, baseView());
}

void BaseSearchTableViewCell::topConstraints()
{
    platform::Label* title = titleLabel();
    platform::View* base = baseView();
    title->setTextAlignment(platform::TextAlignment::Center);
    anchors::removeConstraints(title);
    anchors::pinEdge(title, Attribute::top, base, titleTopPadding);
    anchors::pinEdge(title, Attribute::left, base);
    anchors::pinEdge(title, Attribute::right, base);
    anchors::setSize(title, Attribute::height, titleHeight);
    if (!viewSource)
        return;
    platform::View* container = takeContainer();
    anchors::removeConstraints(container);
    anchors::pin(container, Attribute::top, title, Attribute::top);
    anchors::pinEdge(container, Attribute::bottom, base);
    anchors::pinEdge(container, Attribute::left, base);
    anchors::pinEdge(container, Attribute::right, base);
}

void BaseSearchTableViewCell::topLeftConstraints(bool fullBottomWidth)
{
    if (!viewSource)
        return;
    platform::Label* title = titleLabel();
    platform::View* base = baseView();
    const double titleWidth = fitTitle();
    platform::View* container = takeContainer();
    // The height the content has now (a nib view's own height), read before its constraints go.
    const double containerHeight = container->frame().height();

    anchors::removeConstraints(title);
    anchors::pinEdge(title, Attribute::top, base, titleTopPadding);
    anchors::pinEdge(title, Attribute::left, base, fullBottomWidth ? 20 : 0);
    anchors::setSize(title, Attribute::width, titleWidth);
    anchors::setSize(title, Attribute::height, titleHeight);

    anchors::removeConstraints(container);
    anchors::pin(container, Attribute::top, title, Attribute::bottom, titleBottomPadding);
    if (const std::optional<int> padding = viewSource->getBottomPadding())
        anchors::pinEdge(container, Attribute::bottom, base, -*padding, 750);
    else
        anchors::setSize(container, Attribute::height, containerHeight);
    anchors::pinEdge(container, Attribute::left, base);
    anchors::pinEdge(container, Attribute::right, base);

    if (!fullBottomWidth) {
        if (platform::View* bar = viewSource->getBarView()) {
            if (bar->superview() != base)
                base->addSubview(bar);
            anchors::removeConstraints(bar);
            anchors::pin(bar, Attribute::left, title, Attribute::right, 20);
            anchors::pinEdge(bar, Attribute::right, base);
            anchors::setSize(bar, Attribute::height, titleHeight);
            anchors::pin(bar, Attribute::centerY, title, Attribute::centerY);
        }
    } else {
        pinBaseView({});
    }
}

void BaseSearchTableViewCell::centerLeftConstraints()
{
    if (!viewSource)
        return;
    platform::Label* title = titleLabel();
    platform::View* base = baseView();
    const double titleWidth = fitTitle();
    platform::View* container = takeContainer();
    anchors::removeConstraints(container);
    anchors::pinEdge(container, Attribute::top, base);
    anchors::pinEdge(container, Attribute::bottom, base);
    anchors::pinEdge(container, Attribute::right, base);
    if (const std::optional<double> width = viewSource->getContainerWidth())
        anchors::setSize(container, Attribute::width, *width);
    else
        anchors::pin(container, Attribute::left, title, Attribute::right, 20);

    anchors::removeConstraints(title);
    anchors::setSize(title, Attribute::width, titleWidth);
    anchors::pinEdge(title, Attribute::left, base);
    anchors::pinEdge(title, Attribute::centerY, base);
    anchors::setSize(title, Attribute::height, titleHeight);
}
