/*
 * Makes and places the strip that marks a required row. view() creates it on demand, so show may
 * be called before or after install, and install leaves the visibility alone.
 */
#include "VeltmoorUI/Cell/TableView/Report/RequiredMarker.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/View.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

RequiredMarker::~RequiredMarker()
{
    // A strip never installed has no parent to delete it.
    if (m_view && !m_view->parentWidget())
        delete m_view;
}

platform::View* RequiredMarker::view()
{
    if (!m_view) {
        m_view = new platform::View;
        m_view->setBackgroundColor(UIColor::red218());
        m_view->setHidden(true);
    }
    return m_view;
}

void RequiredMarker::install(platform::View* contentView)
{
    platform::View* strip = view();
    contentView->addSubview(strip);
    // No right pin is needed: the left edge and the width fix the strip, while top and bottom
    // stretch it with the row.
    anchors::pinEdge(strip, Attribute::left, contentView);
    anchors::pinEdge(strip, Attribute::top, contentView);
    anchors::pinEdge(strip, Attribute::bottom, contentView);
    anchors::setSize(strip, Attribute::width, 3);
}

void RequiredMarker::show(bool show)
{
    view()->setHidden(!show);
}
