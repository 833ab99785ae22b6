#include "Veltmoor/Views/WenTagsControl.h"

#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QFontMetricsF>

using namespace platform;

namespace {

constexpr double bubbleGap = 4;
constexpr double fieldInset = 7;
constexpr double minimumFieldWidth = 100;

} // namespace

WenTagsControl::WenTagsControl(const QRectF& frame, QWidget* parent)
    : ScrollView(frame, parent)
{
    commonInit();
}

WenTagsControl::WenTagsControl(const QRectF& frame, const QStringList& list, WenTagsControlMode mode, QWidget* parent)
    : ScrollView(frame, parent)
{
    commonInit();
    tags = list;
    m_mode = mode;
}

WenTagsControl::~WenTagsControl() = default;

void WenTagsControl::awakeFromNib()
{
    commonInit();
}

void WenTagsControl::commonInit()
{
    // Decoding and waking both lead here; a second run would leave an orphan input field behind.
    if (m_setUp)
        return;
    m_setUp = true;
    tags.clear();
    setCornerRadius(5);
    m_tagSubviews.clear();
    auto* field = new TextField;
    field->setFrame(QRectF(0, 0, frame().width(), frame().height() - 8));
    field->addTarget(
        ControlEvent::editingChanged, [this](Control*) { textFieldDidChange(m_tagInputField); }, this);
    field->setCornerRadius(5);
    field->setBorderColor(Qt::lightGray);
    field->setBackgroundColor(Qt::white);
    field->setDelegate(this);
    if (auto font = UIFont::named(UIFont::GloberKernedBook, 12))
        field->setFont(*font);
    field->setPlaceholder(QStringLiteral("SEARCH"));
    field->setAutocorrection(false);
    field->setTintColor(QColor(Qt::darkGray));
    field->addTarget(
        ControlEvent::allTouchEvents, [this](Control*) { textFieldWasTapped(m_tagInputField); }, this);
    m_tagInputField = field;
    if (m_mode == WenTagsControlModeEdit)
        contentView()->addSubview(field);
    else
        setAside(field);
}

void WenTagsControl::setAside(TextField* field)
{
    // Out of the strip but still the control's, for a return to edit mode.
    field->setParent(this);
    field->setHidden(true);
}

void WenTagsControl::setTagInputField(TextField* field)
{
    m_tagInputField = field;
}

QFont WenTagsControl::fieldFont() const
{
    return m_tagInputField ? m_tagInputField->font() : QFont();
}

QList<View*> WenTagsControl::tagSubviews() const
{
    QList<View*> out;
    for (const auto& bubble : m_tagSubviews)
        if (bubble)
            out.append(bubble);
    return out;
}

void WenTagsControl::reloadTagSubviews()
{
    for (const auto& bubble : m_tagSubviews) {
        if (bubble) {
            bubble->removeFromSuperview();
            bubble->deleteLater();
        }
    }
    m_tagSubviews.clear();
    if (!m_tagInputField)
        return;

    const QColor backgroundColor = tagsBackgroundColor.value_or(QColor::fromRgbF(0.9f, 0.91f, 0.925f, 1));
    const QColor textColor = tagsTextColor.value_or(QColor(Qt::darkGray));
    const QColor deleteColor = tagsDeleteButtonColor.value_or(QColor(Qt::black));
    const QFont font = fieldFont();
    const QRectF fieldFrame = m_tagInputField->frame();
    const double height = fieldFrame.height();

    View* previous = nullptr;
    for (const QString& tag : tags) {
        const float textWidth = float(
            QFontMetricsF(font).boundingRect(QRectF(0, 0, 3000, height), Qt::AlignLeft | Qt::AlignTop, tag).width());
        const double labelWidth = double(textWidth) + 12;

        QRectF bubbleFrame = fieldFrame;
        auto* bubble = new View;
        bubble->setCornerRadius(height / 2);
        bubble->setBackgroundColor(Qt::white);

        auto* background = new View(fieldFrame);
        background->setBackgroundColor(backgroundColor);
        bubble->addSubview(background);

        auto* label = new Label(tag);
        label->setFont(font);
        label->setTextColor(textColor);
        label->setTextAlignment(TextAlignment::Center);
        label->setClipsToBounds(true);
        label->setCornerRadius(5);
        double labelX = 0;
        if (m_mode == WenTagsControlModeEdit) {
            auto* button = new Button(Button::Type::custom);
            button->setFrame(QRectF(labelWidth - 3, 0, height, height));
            button->setAccessibilityIdentifier(QStringLiteral("deleteTagButton%1").arg(tag));
            button->setTitleFont(font);
            QPointer<Button> guarded(button);
            button->addTarget(
                ControlEvent::touchUpInside,
                [this, guarded](Control*) {
                    if (guarded)
                        deleteTagButton(guarded);
                },
                this);
            button->setTag(int(m_tagSubviews.size()));
            button->setTitle(QStringLiteral("X"));
            button->setTitleColor(deleteColor);
            bubble->addSubview(button);
            bubbleFrame.setWidth(labelWidth + height);
            labelX = 3;
        } else {
            bubbleFrame.setWidth(labelWidth + 5);
            labelX = 2.5;
        }
        label->setFrame(QRectF(labelX, 0, labelWidth, height));
        bubble->addSubview(label);
        if (previous)
            bubbleFrame.moveLeft(previous->frame().x() + previous->frame().width() + bubbleGap);
        background->setFrame(QRectF(1, 1, bubbleFrame.width() - 2, bubbleFrame.height() - 2));
        background->setCornerRadius((bubbleFrame.height() - 2) / 2);
        bubble->setFrame(bubbleFrame);
        m_tagSubviews.append(bubble);
        contentView()->addSubview(bubble);
        previous = bubble;
    }

    if (m_mode == WenTagsControlModeEdit) {
        if (m_tagInputField->parentWidget() != contentView() || m_tagInputField->isHiddenView()) {
            contentView()->addSubview(m_tagInputField);
            m_tagInputField->setHidden(false);
        }
        QRectF f = m_tagInputField->frame();
        f.moveLeft(previous ? previous->frame().x() + previous->frame().width() + bubbleGap : fieldInset);
        m_tagInputField->setFrame(f);
    } else if (m_tagInputField->parentWidget() == contentView()) {
        m_tagInputField->removeFromSuperview();
        setAside(m_tagInputField);
    }
    setNeedsLayout();
}

void WenTagsControl::layoutSubviews()
{
    ScrollView::layoutSubviews();
    const double height = frame().height() - 8;
    QRectF working(0, 0, minimumFieldWidth, height);
    View* previous = nullptr;
    int index = 0;
    for (View* bubble : tagSubviews()) {
        QRectF f = bubble->frame();
        f.moveTo(previous ? previous->frame().x() + previous->frame().width() + bubbleGap : 0, 0);
        bubble->setFrame(f);
        if (m_mode == WenTagsControlModeList) {
            bubble->setTag(index);
            // One recogniser per bubble, however often the bubbles are laid out.
            if (bubble->gestureRecognizers().isEmpty()) {
                auto* tap = new TapGestureRecognizer([this](GestureRecognizer& r) { gestureAction(r); });
                bubble->addGestureRecognizer(tap);
            }
            bubble->setUserInteractionEnabled(true);
        }
        previous = bubble;
        ++index;
    }
    if (m_mode == WenTagsControlModeEdit && m_tagInputField) {
        working = m_tagInputField->frame();
        const double widthBefore = frame().width() - working.x();
        working.setHeight(height);
        working.moveTop(0);
        working.moveLeft(previous ? previous->frame().x() + previous->frame().width() + bubbleGap : fieldInset);
        working.setWidth(widthBefore > minimumFieldWidth ? frame().width() - working.x() - 12 : minimumFieldWidth);
        m_tagInputField->setFrame(working);
    } else if (previous) {
        working = previous->frame();
    } else {
        working.moveLeft(fieldInset);
    }
    setContentSize(QSizeF(working.x() + working.width(), height));

    if (m_tagInputField) {
        const std::optional<QString>& text = m_tagSubviews.isEmpty() ? tagPlaceholder : activeTagPlaceholder;
        TextAttributes attributes;
        attributes.foregroundColor = QColor(Qt::darkGray);
        m_tagInputField->setAttributedPlaceholder(AttributedString(text.value_or(QString()), attributes));
    }
}

void WenTagsControl::addTag(const QString& tag)
{
    const QString upper = tag.toUpper();
    // Tags are kept in upper case, so "park" is already there when "PARK" is.
    if (tags.contains(tag) || tags.contains(upper))
        return;
    tags.append(upper);
    reloadTagSubviews();
    QPointF offset = contentOffset();
    if (contentSize().width() > frame().width()) {
        if (m_mode == WenTagsControlModeEdit && m_tagInputField) {
            const QRectF f = m_tagInputField->frame();
            offset.setX(f.x() + f.width() - frame().width());
        } else if (!m_tagSubviews.isEmpty() && m_tagSubviews.last()) {
            const QRectF f = m_tagSubviews.last()->frame();
            offset.setX(f.x() + f.width() - frame().width());
        }
    } else {
        offset.setX(0);
    }
    setContentOffset(offset, false);
}

void WenTagsControl::removeTag(const QString& tag)
{
    tags.removeAll(tag.toUpper());
    reloadTagSubviews();
}

void WenTagsControl::deleteTagButton(Button* button)
{
    View* bubble = button ? button->superview() : nullptr;
    const int index = bubble ? int(m_tagSubviews.indexOf(QPointer<View>(bubble))) : -1;
    if (index < 0)
        return;
    QPointer<View> fading(bubble);
    AnimationOptions options;
    options.curve = AnimationCurve::linear;
    animate(
        0.2, 0, options, [fading] { fading->setAlpha(0); },
        [fading](bool) {
            if (fading)
                fading->removeFromSuperview();
        });
    // The list changed without a rebuild: the bubble no longer stands for a tag.
    if (index >= tags.size())
        return;
    removedTagWithName(tags.at(index));
    tags.removeAt(index);
    reloadTagSubviews();
}

void WenTagsControl::tagButtonPressed(Button* button)
{
    if (m_tagInputField)
        m_tagInputField->setText(QString());
    if (button)
        addTag(button->title(ControlState::normal));
}

void WenTagsControl::textFieldDidChange(TextField* field)
{
    if (tapDelegate && field)
        tapDelegate->tagsControlTextDidChange(this, field->text());
}

bool WenTagsControl::textFieldShouldReturn(TextField*)
{
    if (tapDelegate)
        tapDelegate->tagsControlShouldReturn();
    return true;
}

void WenTagsControl::textFieldWasTapped(TextField*)
{
    if (tapDelegate)
        tapDelegate->tagInputFieldTapped();
}

void WenTagsControl::gestureAction(GestureRecognizer& recognizer)
{
    if (tapDelegate && recognizer.view())
        tapDelegate->tagsControlTappedAtIndex(this, recognizer.view()->tag());
}

void WenTagsControl::removedTagWithName(const QString& name)
{
    if (tapDelegate)
        tapDelegate->tagsControlDidRemoveTagWithName(this, name);
}
