#include "platform/ui/ViewDump.h"

#include "platform/map/Cluster.h"
#include "platform/map/ClusterItem.h"
#include "platform/map/MapView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/ScreenHost.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/UiActivity.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QInputEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <any>
#include <ctime>

namespace platform {

namespace {

QString oneLine(QString text)
{
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

QString textOf(QWidget* widget, QStringList& flags)
{
    if (auto* label = qobject_cast<Label*>(widget)) {
        // What the label shows is cut short of its text (an ellipsis, lines left out).
        if (label->isTruncated())
            flags << QStringLiteral("truncated");
        return label->text();
    }
    if (auto* field = qobject_cast<TextField*>(widget)) {
        const QString text = field->text();
        if (text.isEmpty())
            return QStringLiteral("[") + field->placeholder() + QStringLiteral("]");
        return field->isSecureTextEntry() ? QString(text.size(), QChar(u'•')) : text;
    }
    if (auto* view = qobject_cast<TextView*>(widget)) {
        const QString text = view->text();
        return text.isEmpty() ? QStringLiteral("[") + view->placeholder() + QStringLiteral("]") : text;
    }
    if (auto* bar = qobject_cast<NavigationBar*>(widget))
        return bar->titleText();
    if (auto* segments = qobject_cast<SegmentedControl*>(widget)) {
        QStringList titles;
        for (int i = 0; i < segments->numberOfSegments(); ++i)
            titles << segments->titleForSegment(i);
        flags << QStringLiteral("segment=%1").arg(segments->selectedSegmentIndex());
        return titles.join(QStringLiteral(" | "));
    }
    if (auto* picker = qobject_cast<PickerView*>(widget)) {
        // The wheels draw their rows themselves: the selected row of each, and how many rows it has.
        QStringList titles;
        QStringList rows;
        for (int component = 0; component < picker->numberOfComponents(); ++component) {
            const int row = picker->selectedRow(component);
            QString title;
            if (PickerViewDelegate* delegate = picker->delegate(); delegate && row >= 0) {
                const auto attributed = delegate->attributedTitleForRow(picker, row, component);
                title = attributed ? attributed->string() : delegate->titleForRow(picker, row, component);
            }
            titles << title;
            rows << QString::number(picker->numberOfRows(component));
        }
        flags << QStringLiteral("rows=") + rows.join(u',');
        return titles.join(QStringLiteral(" | "));
    }
    // A list's chosen row (the tablet's discussions beside their thread): a driver checks the row and the pane
    // beside it agree.
    if (auto* cell = qobject_cast<TableViewCell*>(widget); cell && cell->isSelected())
        flags << QStringLiteral("selected");
    if (auto* button = qobject_cast<Button*>(widget)) {
        if (button->isSelected())
            flags << QStringLiteral("selected");
        if (const auto attributed = button->attributedTitle(button->state()))
            return attributed->string();
        return button->currentTitle();
    }
    // Plain Qt widgets, as the platform's own windows (a photo viewer, a dialog) use them.
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->echoMode() == QLineEdit::Normal ? edit->text() : QString(edit->text().size(), QChar(u'•'));
    return {};
}

// A disabled widget, one that says it takes no press, and a list's row whose cell takes no touch (a chart on
// the report already, greyed in the catalogue of charts).
bool takesNoPress(const QWidget* widget)
{
    if (!widget->isEnabled() || widget->property(ViewDump::takesNoPressProperty).toBool())
        return true;
    const auto* cell = qobject_cast<const TableViewCell*>(widget);
    return cell && !cell->isUserInteractionEnabled();
}

void line(QString& out, const QRect& frame, const QString& kind, const QString& text, const QString& identifier,
    const QStringList& flags)
{
    out += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
               .arg(frame.x())
               .arg(frame.y())
               .arg(frame.width())
               .arg(frame.height())
               .arg(kind, oneLine(text), oneLine(identifier), flags.join(u' '));
}

// Where a rectangle of `widget` (in its own coordinates) shows on the display, through the scaled
// host when its screen is shown in one.
QRect onDisplay(const QWidget* widget, const QRectF& local)
{
    const QWidget* top = widget->window();
    const QRectF inTop = local.translated(widget->mapTo(top, QPoint(0, 0)));
    if (const ScreenHost* host = ScreenHost::hostOf(top))
        return host->displayRect(inTop);
    return inTop.translated(top->mapToGlobal(QPoint(0, 0))).toAlignedRect();
}

void describeMarkers(QString& out, map::MapView* mapView, const QRect& clip)
{
    const map::MapProjection projection = mapView->model().projection();
    for (const auto& marker : mapView->model().markers()) {
        if (!marker)
            continue;
        const QPointF point = projection.pointForMapPoint(marker->mapPoint());
        const QRect frame = onDisplay(mapView, QRectF(marker->iconFrame(point).toAlignedRect())) & clip;
        if (frame.isEmpty())
            continue;
        QString text;
        if (const auto* cluster = std::any_cast<std::shared_ptr<map::Cluster>>(&marker->userData()); cluster && *cluster)
            text = QStringLiteral("cluster %1").arg((*cluster)->count());
        else
            text = QStringLiteral("pin ") + marker->title();
        // The number its picture shows, if any: what a sighted user reads on the pin.
        QStringList flags;
        if (QWidget* icon = marker->iconView()) {
            QString number;
            for (const Label* label : icon->findChildren<Label*>()) {
                if (!label->isHidden())
                    number += label->text().simplified();
            }
            if (!number.isEmpty())
                flags << QStringLiteral("number=") + number;
        }
        // The pin the keys moved to, while its map holds the focus.
        if (mapView->hasFocus() && mapView->focusedPin() == marker)
            flags << QStringLiteral("focused");
        line(out, frame, QStringLiteral("MapMarker"), text, QString(), flags);
    }
}

void describeTree(QString& out, QWidget* widget, const QRect& clip)
{
    if (!widget->isVisible())
        return;
    // A view faded out all the way shows nothing, nor do its subviews.
    if (auto* view = qobject_cast<View*>(widget); view && view->alpha() <= 0.01)
        return;
    const QRect shown = onDisplay(widget, QRectF(QPointF(0, 0), widget->size())) & clip;
    if (shown.isEmpty())
        return;
    QStringList flags;
    const QString text = textOf(widget, flags);
    if (takesNoPress(widget))
        flags << QStringLiteral("disabled");
    if (widget->hasFocus())
        flags << QStringLiteral("focused");
    // A view that slides in or out takes no press until it stands: a driver from outside waits for this
    // mark to go, as a screen that looks still can be in the last, slowest part of its slide.
    if (transitionTiming::isSliding(widget))
        flags << QStringLiteral("sliding");
    // One that fades in or out takes presses meant for what lies under it.
    if (transitionTiming::isFading(widget))
        flags << QStringLiteral("fading");
    // One that an animation moves, turns or fades may be somewhere else when a press arrives.
    if (isMoving(widget)) {
        flags << QStringLiteral("moving");
        // Only an opacity changes: the view stands where it will, whole, and takes input (a modal fading in
        // with its backdrop).
        if (isOnlyFading(widget))
            flags << QStringLiteral("opacity");
    }
    QString identifier;
    if (auto* view = qobject_cast<View*>(widget))
        identifier = view->accessibilityIdentifier();
    if (identifier.isEmpty())
        identifier = widget->objectName();
    line(out, shown, QString::fromLatin1(widget->metaObject()->className()), text, identifier, flags);
    if (auto* mapView = qobject_cast<map::MapView*>(widget))
        describeMarkers(out, mapView, shown);
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            describeTree(out, childWidget, shown);
    }
}

} // namespace

std::unique_ptr<ViewDump> ViewDump::startFromEnvironment()
{
    const QString path = qEnvironmentVariable(environmentVariable);
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<ViewDump>(path);
}

ViewDump::ViewDump(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, [this] { answerRequest(); });
    m_timer->start();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

ViewDump::~ViewDump() = default;

QString ViewDump::describe(QWidget* root)
{
    QString out;
    if (root)
        describeTree(out, root, onDisplay(root, QRectF(QPointF(0, 0), root->size())));
    return out;
}

QString ViewDump::describeVisibleWindows()
{
    QString out;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A host's picture is its screen's, described as the screen itself.
        if (window->isVisible() && !qobject_cast<ScreenHost*>(window))
            out += describe(window);
    }
    return out;
}

bool ViewDump::answerRequest()
{
    const QString request = m_path + QStringLiteral(".request");
    if (!QFile::exists(request))
        return false;
    // An animation that has ended may have its completion still to run, and a completion often starts the
    // next animation of a chain (a fade, then the views moving into place): read now, the screen would look
    // at rest for a moment it is not, and a driver would click where a view is about to leave. The request
    // waits for the next look, after the completions.
    if (AnimationClock::hasPostedCalls())
        return false;
    QFile::remove(request);
    const QDateTime taken = QDateTime::currentDateTimeUtc();
    const QByteArray account = describeVisibleWindows().toUtf8();
    // What the views and the clock have done so far, for a reader that checks that a screen left alone
    // does nothing: two accounts a while apart give what it did between them.
    QSaveFile activity(m_path + QStringLiteral(".activity"));
    if (activity.open(QIODevice::WriteOnly | QIODevice::Text)) {
        const UiActivity::Counts counts = UiActivity::counts();
        activity.write(QStringLiteral("layouts %1\npaints %2\ntimers %3\nframes %4\n")
                           .arg(counts.layouts)
                           .arg(counts.paints)
                           .arg(counts.timers)
                           .arg(counts.frames)
                           .toLatin1());
        activity.commit();
    }
    // The input's time first: a reader that finds the account finds the input it followed.
    QSaveFile input(m_path + QStringLiteral(".input"));
    if (input.open(QIODevice::WriteOnly | QIODevice::Text)) {
        input.write(QByteArray::number(m_lastInputMs) + '\n');
        input.commit();
    }
    QSaveFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        file.write(account);
        if (file.commit()) {
            // The file's time is the moment the views were read, not the end of writing them out.
            QFile written(m_path);
            if (written.open(QIODevice::ReadOnly))
                written.setFileTime(taken, QFileDevice::FileModificationTime);
        }
    }
    return true;
}

qint64 ViewDump::deliveryTime(quint64 timestamp, qint64 receivedAt)
{
    timespec now {};
    if (timestamp == 0 || clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return receivedAt;
    const auto monotonic = quint32(quint64(now.tv_sec) * 1000 + quint64(now.tv_nsec) / 1000000);
    // The clocks are read apart (a coarse clock lags a few milliseconds): a stamp a little ahead is now.
    const auto age = qint32(monotonic - quint32(timestamp));
    if (age < -50 || age > 60000)
        return receivedAt; // a stamp of another clock
    return receivedAt - std::max(0, age);
}

QString ViewDump::pressLine(qint64 deliveredMs, bool press, QWidget* window, const QPoint& windowPoint)
{
    QString line = QStringLiteral("%1 %2 at %3,%4 on %5")
                       .arg(deliveredMs)
                       .arg(press ? QStringLiteral("press") : QStringLiteral("release"));
    QWidget* under = window ? window->childAt(windowPoint) : nullptr;
    if (!under)
        under = window;
    const QPoint onDisplayPoint = window ? window->mapToGlobal(windowPoint) : windowPoint;
    line = line.arg(onDisplayPoint.x()).arg(onDisplayPoint.y());
    if (!under)
        return line.arg(QStringLiteral("nothing"));
    QString identifier;
    if (auto* view = qobject_cast<View*>(under))
        identifier = view->accessibilityIdentifier();
    if (identifier.isEmpty())
        identifier = under->objectName();
    QStringList marks;
    if (takesNoPress(under))
        marks << QStringLiteral("disabled");
    if (transitionTiming::isSliding(under))
        marks << QStringLiteral("sliding");
    if (transitionTiming::isFading(under))
        marks << QStringLiteral("fading");
    if (isMoving(under))
        marks << QStringLiteral("moving");
    // A plain view says little: the nearest of its holders that is more than one names where it stands.
    QString holder;
    for (QWidget* up = under->parentWidget(); up && holder.isEmpty(); up = up->parentWidget()) {
        const auto* view = qobject_cast<View*>(up);
        const QString id = view ? view->accessibilityIdentifier() : up->objectName();
        if (qstrcmp(up->metaObject()->className(), View::staticMetaObject.className()) != 0 || !id.isEmpty())
            holder = QStringLiteral(" in %1 \"%2\"").arg(QString::fromLatin1(up->metaObject()->className()), id);
    }
    return line.arg(QStringLiteral("%1 \"%2\"%3%4")
                        .arg(QString::fromLatin1(under->metaObject()->className()), identifier,
                            marks.isEmpty() ? QString() : QStringLiteral(" ") + marks.join(u' '), holder));
}

bool ViewDump::eventFilter(QObject* watched, QEvent* event)
{
    // Each press and release the display delivers, with what stands under it: a driver whose click did
    // nothing reads what took it.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && event->spontaneous() && watched->isWindowType()) {
        QWidget* window = nullptr;
        for (QWidget* topLevel : QApplication::topLevelWidgets())
            if (static_cast<QObject*>(topLevel->windowHandle()) == watched)
                window = topLevel;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QFile presses(m_path + QStringLiteral(".presses"));
        if (presses.open(QIODevice::Append | QIODevice::Text)) {
            const qint64 delivered = deliveryTime(mouse->timestamp(), QDateTime::currentMSecsSinceEpoch());
            presses.write(pressLine(delivered, event->type() == QEvent::MouseButtonPress, window,
                              mouse->position().toPoint())
                              .toUtf8()
                + '\n');
        }
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        // Once, as the display hands it to a window (the app then passes it on to widgets).
        if (event->spontaneous() && watched->isWindowType())
            m_lastInputMs = deliveryTime(
                static_cast<QInputEvent*>(event)->timestamp(), QDateTime::currentMSecsSinceEpoch());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
