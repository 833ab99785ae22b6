/*
 * Puts a photo preview and a required strip into a table row. awakeFromNib loads the nib, which
 * fills the preview outlet, and then setupSubview installs the strip in the content view.
 * showRequiredView only toggles the strip.
 */
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

void PhotoPreviewTableViewCell::registerNib()
{
    // The name must equal the one awakeFromNib passes to loadNib. For an owner that is not such a
    // cell the content is still built, but no outlet is set.
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("PhotoPreviewTableViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            auto* preview = new PhotoPreviewView;
            content->addSubview(preview);
            // There is no bottom pin, so these constraints do not tie the preview's height to the
            // row's.
            anchors::pinEdge(preview, Attribute::top, content);
            anchors::pinEdge(preview, Attribute::left, content);
            anchors::pinEdge(preview, Attribute::right, content);
            if (auto* cell = qobject_cast<PhotoPreviewTableViewCell*>(owner))
                cell->photosPreviewView = preview;
            return content;
        });
}

PhotoPreviewTableViewCell::PhotoPreviewTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

void PhotoPreviewTableViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("PhotoPreviewTableViewCell"));
    setupSubview();
}

void PhotoPreviewTableViewCell::setupSubview()
{
    m_required.install(contentView());
}

void PhotoPreviewTableViewCell::showRequiredView(bool show)
{
    m_required.show(show);
}
