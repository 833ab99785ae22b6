#include "Veltmoor/Views/VeltmoorTextView.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"

using namespace platform;
using A = AnchorLayout::Attribute;

VeltmoorTextView::VeltmoorTextView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
    , m_textView(new TextView)
    , m_placeholderLabel(new Label)
    , m_keyboardToolbar(new Toolbar)
    , m_topSeparator(new View)
    , m_bottomSeparator(new View)
{
    // Held until the parts are built.
    for (QWidget* part : { static_cast<QWidget*>(m_textView), static_cast<QWidget*>(m_placeholderLabel),
             static_cast<QWidget*>(m_topSeparator), static_cast<QWidget*>(m_bottomSeparator),
             static_cast<QWidget*>(m_keyboardToolbar) }) {
        part->setParent(this);
        part->hide();
    }
}

void VeltmoorTextView::showEvent(QShowEvent* event)
{
    setupIfNeeded();
    View::showEvent(event);
}

void VeltmoorTextView::layoutSubviews()
{
    setupIfNeeded();
}

void VeltmoorTextView::setupIfNeeded()
{
    // Once: a second pass would add the parts and their constraints again.
    if (m_setUp)
        return;
    m_setUp = true;
    m_textView->setDelegate(this);
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setKeyboardDismissMode(TextView::KeyboardDismissMode::onDrag);

    // Hairlines 5 points in from each side, along the top and the bottom edge.
    for (auto [separator, edge] : { std::pair { m_topSeparator, A::top }, std::pair { m_bottomSeparator, A::bottom } }) {
        addSubview(separator);
        AnchorLayout::pinEdge(separator, A::left, this, 5);
        AnchorLayout::pinEdge(separator, A::right, this, -5);
        AnchorLayout::setSize(separator, A::height, 0.5);
        AnchorLayout::pinEdge(separator, edge, this);
        separator->setBackgroundColor(Qt::lightGray);
    }

    addSubview(m_textView);
    AnchorLayout::pinEdge(m_textView, A::left, this, 5);
    AnchorLayout::pinEdge(m_textView, A::right, this, -5);
    AnchorLayout::pinEdge(m_textView, A::top, this);
    AnchorLayout::pinEdge(m_textView, A::bottom, this);

    // The phone's Done bar stands at the foot of its screen while the text edits. The tablet brings nothing up
    // for text: a bar there lay across the whole screen, under no keys and outside the sheet it served; the
    // text ends editing as every other text of the tablet does (a click elsewhere, Tab, Escape).
    if (Device::current().isPhone()) {
        m_keyboardToolbar->sizeToFit();
        QPointer<VeltmoorTextView> self(this);
        m_keyboardToolbar->setItems({ Toolbar::flexibleSpace(),
            new BarButtonItem(QStringLiteral("Done"), BarButtonItem::Style::done, [self] {
                if (self)
                    self->dismissKeyboard();
            }) });
        m_textView->setInputAccessoryView(m_keyboardToolbar);
    }

    addSubview(m_placeholderLabel);
    m_placeholderLabel->setText(placeholderText);
    // The placeholder lies over the text view, not in it: it is the text view's name for a reader.
    Accessibility::setName(m_textView, placeholderText);
    AnchorLayout::pinEdge(m_placeholderLabel, A::left, this, 10);
    AnchorLayout::pinEdge(m_placeholderLabel, A::top, this, 7);
    AnchorLayout::matchSize(m_placeholderLabel, A::width, this, A::width);

    const QFont font = textWeight.font();
    m_placeholderLabel->setFont(font);
    m_textView->setFont(font);
    m_placeholderLabel->setTextColor(Qt::gray);
    for (View* part : { static_cast<View*>(m_textView), static_cast<View*>(m_placeholderLabel), m_topSeparator,
             m_bottomSeparator })
        part->setHidden(false);
    // A plain view's layout pass places the parts from their constraints now.
    AnchorLayout::apply(this);
}

void VeltmoorTextView::dismissKeyboard()
{
    m_textView->resignFirstResponder();
}

void VeltmoorTextView::textViewDidBeginEditing(TextView*)
{
    m_placeholderLabel->setHidden(true);
}

void VeltmoorTextView::textViewDidEndEditing(TextView* textView)
{
    m_placeholderLabel->setHidden(!textView->text().isEmpty());
}

void VeltmoorTextView::textViewDidChange(TextView* textView)
{
    m_placeholderLabel->setHidden(!textView->text().isEmpty());
}
