/*
 * Builds an alert's box from its texts and actions, sizes and places it, and runs the chosen
 * button's handler. The alert is its own transitioning delegate and supplies the presentation
 * controller that works out its frame from the style and the laid-out view. loadView reads the
 * style, layout and actions once, so they have to be set before the view loads. A click goes to
 * chooseAction, which dismisses the alert and leaves the handler to the dismissal's completion.
 */
#include "Veltmoor/AlertController.h"

#include "Veltmoor/VLVisualStyle.h"
#include "platform/ui/View.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

// Centres the alert in the screen over a dimmed background, as wide as its style asks.
class AlertPresentationController : public platform::PresentationController
{
public:
    AlertPresentationController(AlertController* presented, platform::ViewController* presenting)
        : platform::PresentationController(presented, presenting)
        , m_alert(presented)
    {
        setDimsBackground(true);
    }

    QRectF frameOfPresentedViewInContainerView() const override
    {
        const QRectF bounds = containerView() ? containerView()->bounds() : QRectF();
        if (!m_alert || bounds.isEmpty())
            return bounds;
        const double margin = 10;
        const auto style = m_alert->visualStyle();
        const bool sheet = m_alert->preferredStyle() == AlertControllerStyle::actionSheet;
        // For an alert the style's width is a length; for a sheet it is a share of the room
        // between the margins. In a container 400 wide, an alert of 300 keeps its width and starts
        // at x 50, while a sheet of 0.5 gets 190.
        double width = style ? style->width() : 300;
        if (sheet)
            width *= bounds.width() - 2 * margin;
        width = std::min(width, bounds.width() - 2 * margin);
        QWidget* view = m_alert->view();
        // Wrapped labels make the height depend on the width, so the layout is asked for its
        // height at this very width; the size hint serves only where there is no such dependence.
        double height = view->layout() && view->layout()->hasHeightForWidth()
            ? view->layout()->totalHeightForWidth(int(width))
            : view->sizeHint().height();
        height = std::min(height, bounds.height() - 2 * margin);
        const double x = bounds.center().x() - width / 2;
        const double y = sheet ? bounds.bottom() - margin - height : bounds.center().y() - height / 2;
        return QRectF(x, y, width, height);
    }

private:
    QPointer<AlertController> m_alert;
};

// Keeps the alpha, which QColor::name() would drop by default: an opaque (248, 248, 248) becomes
// rgba(248,248,248,1).
QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

} // namespace

AlertController::AlertController(const std::optional<QString>& title, const std::optional<QString>& message,
    AlertControllerStyle preferredStyle, QObject* parent)
    : platform::ViewController(parent)
    , m_alertTitle(title)
    , m_message(message)
    , m_preferredStyle(preferredStyle)
    , m_visualStyle(std::make_shared<VLVisualStyle>(preferredStyle))
{
    setModalPresentationStyle(platform::ModalPresentationStyle::custom);
    setModalTransitionStyle(platform::ModalTransitionStyle::crossDissolve);
    setTransitioningDelegate(this);
}

AlertController::~AlertController() = default;

void AlertController::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    // Ignoring null keeps m_visualStyle set from construction on; loadView dereferences it
    // unchecked.
    if (style)
        m_visualStyle = std::move(style);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action)
{
    if (action)
        m_actions.append(std::move(action));
}

void AlertController::setActionLayout(std::optional<ActionLayout> layout)
{
    if (layout)
        m_actionLayout = layout;
}

bool AlertController::actionsSideBySide() const
{
    // An unset layout counts as automatic: two actions share a row, one or three form a column.
    switch (m_actionLayout.value_or(ActionLayout::automatic)) {
    case ActionLayout::horizontal:
        return true;
    case ActionLayout::vertical:
        return false;
    case ActionLayout::automatic:
        break;
    }
    return m_actions.size() == 2;
}

QAbstractButton* AlertController::buttonForAction(const AlertAction* action) const
{
    // loadView appends the buttons in the order of the actions, so equal indexes belong together.
    // The second bound covers actions that have no button, as before the view is loaded.
    for (int i = 0; i < m_actions.size() && i < m_buttons.size(); ++i) {
        if (m_actions[i].get() == action)
            return m_buttons[i];
    }
    return nullptr;
}

void AlertController::loadView()
{
    auto* body = new platform::View;
    body->setAccessibilityIdentifier(QStringLiteral("AlertView"));
    body->setBackgroundColor(m_visualStyle->backgroundColor().value_or(QColor(248, 248, 248, 240)));
    body->setCornerRadius(m_visualStyle->cornerRadius());

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(16, 36, 16, 12);
    texts->setSpacing(12);
    auto addLabel = [&](const std::optional<QString>& text, const QString& name, bool bold) {
        // An absent or empty text gets no label, so it takes up no spacing either.
        if (!text || text->isEmpty())
            return;
        auto* label = new QLabel(*text, body);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        texts->addWidget(label);
    };
    addLabel(m_alertTitle, QStringLiteral("AlertTitle"), true);
    addLabel(m_message, QStringLiteral("AlertMessage"), false);
    column->addLayout(texts);

    // The casts give both branches one type, which the conditional operator needs.
    QBoxLayout* buttons
        = actionsSideBySide() ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
    buttons->setSpacing(0);
    m_buttons.clear();
    const QSizeF size = m_visualStyle->actionViewSize();
    for (const auto& action : m_actions) {
        auto* button = new QPushButton(action->title().value_or(QString()), body);
        button->setObjectName(QStringLiteral("AlertActionButton"));
        button->setEnabled(action->isEnabled());
        button->setMinimumHeight(int(size.height()));
        button->setFont(m_visualStyle->font(action.get()));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
                                  .arg(cssColor(m_visualStyle->actionBackgroundColorforAction(action.get())),
                                      cssColor(m_visualStyle->textColor(action.get()))));
        // The connection must not own the action; the alert's list keeps it alive, and a click on
        // one that is gone does nothing.
        std::weak_ptr<AlertAction> weak = action;
        connect(button, &QPushButton::clicked, this, [this, weak] {
            if (auto chosen = weak.lock())
                chooseAction(chosen);
        });
        buttons->addWidget(button);
        m_buttons.append(button);
    }
    column->addLayout(buttons);
    setView(body);
}

void AlertController::chooseAction(const std::shared_ptr<AlertAction>& action)
{
    // The button copied its enabled state when the view loaded, so the action is asked again: one
    // disabled since then is ignored.
    if (!action->isEnabled() || m_choosing)
        return;
    // One choice per alert: a second tap while the alert goes away must not run a second handler.
    m_choosing = true;
    // The captured shared pointer keeps the action alive until the completion runs, even if the
    // alert and its list go first.
    dismiss(true, [action] {
        if (action->handler())
            action->handler()(*action);
    });
}

platform::PresentationController* AlertController::presentationController(
    platform::ViewController* presented, platform::ViewController* presenting)
{
    if (presented != this)
        return nullptr;
    return new AlertPresentationController(this, presenting);
}
