/*
 * Builds the pill for one tag out of stacked views: a white base that serves as border, a coloured
 * fill, a cross for a standard tag, the title, and a transparent delete target on top. The title
 * label is measured first and the bubble's width follows from it. A tap on the target goes through
 * xButtonTapped() to the delegate with the bubble's identifier. The lower-cased title for sorting
 * is worked out on demand and kept until the title changes.
 */
#include "Veltmoor/Tags/TagBubble.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

std::optional<QFont> TagBubble::Font()
{
    return UIFont::named(Constants::Fonts::GloberKernedBook, FontSize);
}

QColor TagBubble::BackgroundColor()
{
    return QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
}

double TagBubble::MaxLabelWidth()
{
    DeviceManager& device = DeviceManager::sharedInstance();
    return device.iPhone() ? device.screenWidth() : double(UIConstants::iPad::Inspector::Width);
}

QString TagBubble::displayedText(const QString& title)
{
    // Cut by characters as the reader sees them, so an accent never loses its letter.
    const QStringList characters = platform::text::graphemes(title);
    QString text = title;
    // A title of 35 characters stays whole; one of 36 becomes its first 35 and three dots.
    if (characters.size() > MaxTitleLength)
        text = QStringList(characters.mid(0, MaxTitleLength)).join(QString()) + QStringLiteral("...");
    // Upper-casing comes after the cut, so the limit counts the title's own characters, even where
    // a capital form is longer, as "SS" for "ß".
    return text.toUpper();
}

platform::Label* TagBubble::createTitleLabel(const QString& title, TagContext type)
{
    // The label starts 5 + 10 / 2 = 10 points in on a system bubble, and 2 * 5 + 14 = 24 points in
    // on a standard one, to the right of the cross.
    const double x = type == TagContext::System ? XButtonInset + XButtonToLabelDistance / 2
                                                : 2 * XButtonInset + XButtonWidth;
    auto* label = new platform::Label;
    label->setFrame(QRectF(x, Height / 2 - FontSize / 2 - 1, 0, Height));
    label->setText(displayedText(title));
    if (const std::optional<QFont> font = Font())
        label->setFont(*font);
    label->sizeToFit();
    const double maxWidth = MaxLabelWidth();
    if (label->frame().width() > maxWidth) {
        label->setAdjustsFontSizeToFitWidth(true);
        QRectF frame = label->frame();
        frame.setWidth(maxWidth);
        label->setFrame(frame);
    }
    label->setTextColor(FontColor());
    return label;
}

TagBubble::TagBubble(const QString& title, const QString& identifier, double x, double y, double maxLabelWidth,
    TagContext type, QWidget* parent)
    : platform::View(parent)
{
    // The bubble's width needs the label's: 60 points of text give 10 + 60 + 10 = 80 for a system
    // bubble and 10 + 14 + 10 + 60 = 94 for a standard one. Either way 10 points remain to the
    // right of the text.
    platform::Label* label = createTitleLabel(title, type);
    const double labelWidth = label->frame().width();
    const double width = type == TagContext::System
        ? 2 * XButtonInset + labelWidth + XButtonToLabelDistance
        : 2 * XButtonInset + XButtonWidth + XButtonToLabelDistance + labelWidth;
    setFrame(QRectF(x, y, width, Height));
    this->identifier = identifier;
    this->title = title;
    this->maxLabelWidth = maxLabelWidth;
    setAccessibilityIdentifier(QStringLiteral("Tag Bubble: ") + identifier);
    // The frame has to be set by now, since border and background take their sizes from it. Later
    // parts lie above earlier ones, so the delete target is added last.
    addBorder();
    addBackground(type);
    if (type == TagContext::Standard)
        addXButton();
    titleLabel = label;
    addSubview(label);
    label->show();
    if (type == TagContext::Standard)
        addDeleteButton(title);
}

const QString& TagBubble::sortingTitle() const
{
    const QString& current = title ? *title : QString();
    if (m_sortingTitle.isNull() || m_sortedTitle != current) {
        m_sortedTitle = current;
        m_sortingTitle = current.toLower();
        // A null string marks the title as not worked out yet, so a null result is replaced;
        // otherwise it would be made again on each call.
        if (m_sortingTitle.isNull())
            m_sortingTitle = QStringLiteral("");
    }
    return m_sortingTitle;
}

void TagBubble::addBorder()
{
    setBackgroundColor(BorderColor());
    setCornerRadius(frame().height() / 2);
    setClipsToBounds(true);
}

void TagBubble::addBackground(TagContext type)
{
    auto* fill = new platform::View(this);
    // The fill leaves 2 points of the white base visible on each side: it is 16 high with corners
    // of 8, inside a bubble 20 high with corners of 10.
    fill->setFrame(QRectF(BorderWidth, BorderWidth, frame().width() - 2 * BorderWidth, Height - 2 * BorderWidth));
    fill->setBackgroundColor(type == TagContext::Standard ? BackgroundColor() : QColor(Qt::black));
    fill->setCornerRadius(fill->frame().height() / 2);
    fill->setClipsToBounds(true);
    fill->show();
}

void TagBubble::addXButton()
{
    auto* cross = new platform::Button(platform::Button::Type::custom, this);
    cross->setFrame(QRectF(XButtonInset, Height / 2 - XButtonWidth / 2, XButtonWidth, XButtonWidth));
    if (const std::optional<QImage> image = UIImage::named(QStringLiteral("x_white")))
        cross->setImage(*image);
    // The cross only shows where to tap; the delete target above it takes the tap.
    cross->setUserInteractionEnabled(false);
    cross->show();
}

void TagBubble::addDeleteButton(const QString& title)
{
    auto* target = new platform::Button(platform::Button::Type::custom, this);
    // Across, the target runs from -3 to 23: it covers the cross, which stands from 5 to 19, and
    // ends just before the title at 24.
    target->setFrame(QRectF(-3, -3, Height + 6, 4 * XButtonWidth));
    target->setAccessibilityIdentifier(QStringLiteral("DeleteTagBubbleButton-") + title);
    target->setBackgroundColor(Qt::transparent);
    QPointer<TagBubble> self(this);
    auto* tap = new platform::TapGestureRecognizer;
    tap->addTarget([self](platform::GestureRecognizer&) {
        if (self)
            self->xButtonTapped();
    });
    target->addGestureRecognizer(tap);
    target->setUserInteractionEnabled(true);
    target->show();
    m_deleteButton = target;
}

// The bubble only reports the tap; taking it off the row is left to the delegate.
void TagBubble::xButtonTapped()
{
    TagBubbleDelegate* host = delegate.get();
    if (host && identifier)
        host->shouldRemoveTagBubbleWith(*identifier);
}
