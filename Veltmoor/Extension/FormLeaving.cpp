#include "Veltmoor/Extension/FormLeaving.h"

#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <optional>

namespace FormLeaving {

namespace {

std::optional<QString> textOf(const QWidget* input)
{
    if (const auto* field = qobject_cast<const platform::TextField*>(input))
        return field->text().trimmed();
    if (const auto* view = qobject_cast<const platform::TextView*>(input))
        return view->text().trimmed();
    return std::nullopt;
}

QList<QWidget*> inputsIn(QWidget* root)
{
    QList<QWidget*> inputs;
    if (!root)
        return inputs;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (qobject_cast<platform::TextField*>(widget) || qobject_cast<platform::TextView*>(widget))
            inputs << widget;
    return inputs;
}

} // namespace

void Baseline::take(QWidget* root, std::function<QString()> extra)
{
    m_root = root;
    m_inputs.clear();
    for (QWidget* input : inputsIn(root))
        m_inputs.append({ QPointer<QWidget>(input), textOf(input).value_or(QString()) });
    m_extra = std::move(extra);
    m_extraValue = m_extra ? m_extra() : QString();
}

bool Baseline::changed() const
{
    if (!m_root)
        return false;
    if (m_extra && m_extra() != m_extraValue)
        return true;
    for (QWidget* input : inputsIn(m_root)) {
        const QString now = textOf(input).value_or(QString());
        bool known = false;
        for (const auto& [kept, was] : m_inputs) {
            if (kept == input) {
                known = true;
                if (now != was)
                    return true;
                break;
            }
        }
        if (!known && !now.isEmpty())
            return true;
    }
    return false;
}

void leave(platform::ViewController* form, bool changed, std::function<void()> leave)
{
    if (!changed || !form) {
        if (leave)
            leave();
        return;
    }
    ViewControllerExtension::askBeforeDiscarding(form, std::move(leave));
}

void routeStackBack(platform::ViewController* form, std::function<void()> back)
{
    platform::NavigationController* navigation = form ? form->navigationController() : nullptr;
    if (!navigation || !navigation->navigationBar())
        return;
    QPointer<platform::ViewController> self(form);
    navigation->navigationBar()->setBackAction([self, back = std::move(back), navigation = QPointer(navigation)] {
        if (self && navigation && navigation->topViewController() == self && back)
            back();
        else if (navigation)
            navigation->popViewController(true);
    });
}

} // namespace FormLeaving
