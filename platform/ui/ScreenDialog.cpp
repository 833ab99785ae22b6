#include "platform/ui/ScreenDialog.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace platform::ScreenDialog {

namespace {

// Covers the whole Screen behind an open dialog: dims what lies below and keeps every touch from it, and stays
// above the windows the app adds while the dialog is open.
class Backdrop : public View
{
public:
    Backdrop(Screen* screen, QDialog* dialog)
        : View(screen)
        , m_screen(screen)
        , m_dialog(dialog)
    {
        setBackgroundColor(Appearance::dimming());
        m_panel = new View(this);
        m_panel->setBackgroundColor(Appearance::systemBackground());
        m_panel->setCornerRadius(14);
        m_panel->setClipsToBounds(true);
        m_title = new QLabel(dialog->windowTitle(), m_panel);
        m_title->setObjectName(QStringLiteral("screenDialogTitle"));
        m_title->setFont(Appearance::systemFont(17, QFont::DemiBold));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        m_title->setVisible(!dialog->windowTitle().isEmpty());
        dialog->setParent(m_panel, Qt::Widget);
        // The panel decides the dialog's size; a dialog's layout would otherwise hold it at its desktop minimum.
        if (QLayout* layout = dialog->layout())
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        dialog->setMinimumSize(0, 0);
        m_watchedScreen = screen;
        screen->installEventFilter(this);
        place();
    }

    void place()
    {
        if (!m_screen || !m_dialog)
            return;
        setFrame(m_screen->bounds());
        const QSize screen = m_screen->size();
        const int widest = std::max(0, screen.width() - 2 * screenMargin);
        const int width = std::min(std::max(m_dialog->sizeHint().width(), narrowestPanel), widest);
        const int inner = std::max(0, width - 2 * screenMargin);
        const int titleHeight = m_title->isVisible() ? m_title->heightForWidth(inner) + screenMargin : 0;
        QLayout* layout = m_dialog->layout();
        int contentHeight = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                                    : m_dialog->sizeHint().height();
        contentHeight = std::min(contentHeight, std::max(0, screen.height() - 2 * screenMargin - titleHeight));
        const int height = titleHeight + contentHeight;
        m_panel->setFrame(QRectF((screen.width() - width) / 2, (screen.height() - height) / 2, width, height));
        if (m_title->isVisible())
            m_title->setGeometry(screenMargin, screenMargin, inner, titleHeight - screenMargin);
        m_dialog->setGeometry(0, titleHeight, width, contentHeight);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared as objects: the screen's own events come while it is torn down (its part as a Screen gone).
        if (watched == m_watchedScreen.data()) {
            if (event->type() == QEvent::Resize)
                place();
            // A window made while the dialog is open is stacked over everything; the dialog stays on top.
            if (event->type() == QEvent::ChildAdded) {
                QPointer<Backdrop> self(this);
                QTimer::singleShot(0, this, [self] {
                    if (self)
                        self->raise();
                });
            }
        }
        return View::eventFilter(watched, event);
    }
    // Touches on the backdrop stop here.
    void mousePressEvent(QMouseEvent*) override { }
    void mouseReleaseEvent(QMouseEvent*) override { }

private:
    QPointer<Screen> m_screen;
    QPointer<QObject> m_watchedScreen;
    QPointer<QDialog> m_dialog;
    View* m_panel = nullptr;
    QLabel* m_title = nullptr;
};

} // namespace

void open(QDialog* dialog)
{
    if (!dialog)
        return;
    Screen* screen = Screen::main();
    if (!screen) {
        dialog->open();
        return;
    }
    auto* backdrop = new Backdrop(screen, dialog);
    QPointer<Backdrop> guard(backdrop);
    QPointer<QDialog> held(dialog);
    // The finished dialog leaves the screen as a hidden window of its own, as a dialog Qt opened would be: its
    // caller (or Qt::WA_DeleteOnClose) still decides when it goes, and the backdrop goes without it.
    auto close = [guard, held] {
        if (guard) {
            // The screen remembers the widget last given focus in it, whether or not it is the active window:
            // a button of the dialog kept there would outlive the dialog once it left the screen (a dialog
            // leaving for a window of its own does not clear the chain it leaves), and the next look at the
            // screen's focus would follow it.
            for (QWidget* focused : { QApplication::focusWidget(), guard->window()->focusWidget() }) {
                if (focused && guard->isAncestorOf(focused))
                    focused->clearFocus();
            }
            guard->hide();
        }
        if (held) {
            held->hide();
            held->setParent(nullptr, held->windowFlags() | Qt::Dialog);
        }
        if (guard)
            guard->deleteLater();
    };
    QObject::connect(dialog, &QDialog::finished, backdrop, close);
    // The dialog also goes in the backdrop's own teardown (the screen closing with it open), when what is left
    // of the backdrop is no Backdrop: this handler holds it as the QObject it still is.
    QObject::connect(dialog, &QObject::destroyed, backdrop, [going = QPointer<QObject>(backdrop)] {
        if (going)
            going->deleteLater();
    });
    backdrop->show();
    backdrop->raise();
    dialog->setResult(0);
    dialog->show();
    if (QPushButton* first = dialog->findChild<QPushButton*>())
        first->setFocus(Qt::OtherFocusReason);
    else
        dialog->setFocus(Qt::OtherFocusReason);
}

QDialog* alert(const QString& title, const QString& message, const QStringList& buttons,
    std::function<void(int button)> answer)
{
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("screenAlert"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(screenMargin, 0, screenMargin, screenMargin / 2);
    layout->setSpacing(4);
    auto* text = new QLabel(message, dialog);
    text->setObjectName(QStringLiteral("screenAlertMessage"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(Appearance::systemFont(13));
    layout->addWidget(text);
    layout->addSpacing(screenMargin / 2);
    // Told once, whichever way the dialog goes.
    auto chosen = std::make_shared<int>(-1);
    auto told = std::make_shared<bool>(false);
    auto tell = [answer = std::move(answer), chosen, told] {
        if (*told)
            return;
        *told = true;
        if (answer)
            answer(*chosen);
    };
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons.at(i), dialog);
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setMinimumHeight(44);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, Appearance::systemBlue());
        button->setPalette(palette);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, chosen, i] {
            *chosen = i;
            dialog->accept();
        });
    }
    QObject::connect(dialog, &QDialog::finished, dialog, [tell] { tell(); });
    QObject::connect(dialog, &QObject::destroyed, [tell] { tell(); });
    open(dialog);
    return dialog;
}

Window* openFullScreenLayer(QWidget* near)
{
    auto* screen = near ? qobject_cast<Screen*>(near->window()) : nullptr;
    if (!screen)
        screen = Screen::main();
    if (!screen)
        return nullptr;
    auto* layer = new Window(screen);
    layer->setWindowLevel(Window::levelNormal + fullScreenLayerLevel);
    layer->makeKeyAndVisible();
    layer->setFocusPolicy(Qt::StrongFocus);
    layer->setFocus(Qt::OtherFocusReason);
    return layer;
}

QRect popupPlacement(const QSize& size, const QRect& anchor, const QRect& area)
{
    const int width = std::min(size.width(), area.width());
    const int height = std::min(size.height(), area.height());
    int y = anchor.bottom() + 1;
    if (y + height > area.bottom() + 1 && anchor.top() - height >= area.top())
        y = anchor.top() - height;
    const int x = std::clamp(anchor.left(), area.left(), area.right() + 1 - width);
    y = std::clamp(y, area.top(), area.bottom() + 1 - height);
    return QRect(x, y, width, height);
}

void popup(QMenu* menu, QWidget* anchor)
{
    if (!menu)
        return;
    auto* screen = anchor ? qobject_cast<Screen*>(anchor->window()) : nullptr;
    if (!screen)
        screen = Screen::main();
    if (!anchor || !screen) {
        menu->popup(anchor ? anchor->mapToGlobal(anchor->rect().bottomLeft()) : QCursor::pos());
        return;
    }
    const QRect area = QRect(screen->mapToGlobal(QPoint(0, 0)), screen->size())
                           .adjusted(screenMargin / 2, screenMargin / 2, -screenMargin / 2, -screenMargin / 2);
    menu->setMaximumSize(area.size());
    menu->ensurePolished();
    const QRect target(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    menu->popup(popupPlacement(menu->sizeHint().boundedTo(area.size()), target, area).topLeft());
}

} // namespace platform::ScreenDialog
