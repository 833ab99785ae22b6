/*
 * Turns the state the calendar pushes into a cell into colours and geometry. Selection and the
 * today flag are painted by two setters that write the same background and text colours, so the
 * one called last wins; CalendarView::configure sets the selection first. The event count decides
 * only whether the dot shows, and layoutSubviews sizes all three subviews from the cell's bounds.
 */
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarDayCell.h"

#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarView.h"
#include "VeltmoorUtils/Extension/UIColor.h"

#include "platform/ui/Label.h"

namespace {

QColor accent()
{
    return UIColor::tradewindLight();
}

QColor plainDayBackground()
{
    return QColor(247, 249, 250);
}

QColor darkGray()
{
    return QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
}

} // namespace

CalendarDayCell::CalendarDayCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    m_textLabel = new platform::Label;
    m_dotsView = new platform::View;
    m_bgView = new platform::View;
    m_textLabel->setTextAlignment(platform::TextAlignment::Center);
    // Read once, when the cell is made, while the cell shape is read again at every layout.
    m_dotsView->setBackgroundColor(CalendarView::Style::CellEventColor);
    // The three sit on the cell itself, above its content view: background, number, dot.
    addSubview(m_bgView);
    addSubview(m_textLabel);
    addSubview(m_dotsView);
    m_dotsView->setHidden(true);
    m_bgView->setBackgroundColor(plainDayBackground());
}

CalendarDayCell::~CalendarDayCell() = default;

void CalendarDayCell::setIsToday(bool today)
{
    m_isToday = today;
    // Selection outranks today: a selected today gets the filled look without a border.
    const bool selected = isSelected();
    if (today && !selected) {
        m_bgView->setBorderColor(accent());
        m_bgView->setBorderWidth(CalendarView::Style::CellBorderWidth);
        m_bgView->setBackgroundColor(Qt::white);
        m_textLabel->setTextColor(accent());
    } else {
        m_bgView->setBorderColor(Qt::transparent);
        m_bgView->setBorderWidth(0);
        m_bgView->setBackgroundColor(selected ? accent() : plainDayBackground());
        m_textLabel->setTextColor(selected ? QColor(Qt::white) : darkGray());
    }
}

void CalendarDayCell::setSelected(bool selected)
{
    platform::CollectionViewCell::setSelected(selected);
    // The border is left alone here; only setIsToday sets or clears it.
    m_bgView->setBackgroundColor(selected ? accent() : plainDayBackground());
    m_textLabel->setTextColor(selected ? QColor(Qt::white) : CalendarView::Style::CellTextColorDefault);
}

void CalendarDayCell::setEventsCount(int count)
{
    m_eventsCount = count;
    m_dotsView->setHidden(count == 0);
    setNeedsLayout();
}

void CalendarDayCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    QRectF r = bounds().adjusted(3, 3, -3, -3);
    const CalendarView::Style::CellShapeOptions shape = CalendarView::Style::CellShape;
    if (shape.isRound()) {
        // Shrinks the inset rectangle to a centred square, so half its width as corner radius
        // gives a circle. A 50 by 40 cell gives 44 by 34 after the inset, then 5 comes off the
        // left and right: 34 by 34, radius 17.
        const double s = std::min(r.width(), r.height());
        r.adjust((r.width() - s) / 2, (r.height() - s) / 2, -(r.width() - s) / 2, -(r.height() - s) / 2);
    }
    m_bgView->setFrame(r);
    m_textLabel->setFrame(r);
    // The dot scales with the cell height: at 40 it is 3.2 wide, centred 8 above the bottom edge.
    const double d = bounds().height() * 0.08;
    m_dotsView->setFrame(QRectF(0, 0, d, d));
    m_dotsView->setCenter(QPointF(m_textLabel->center().x(), bounds().height() - 2.5 * d));
    m_dotsView->setCornerRadius(d * 0.5);
    switch (shape.kind) {
    case CalendarView::Style::CellShapeOptions::Kind::Round:
        m_bgView->setCornerRadius(r.width() * 0.5);
        break;
    case CalendarView::Style::CellShapeOptions::Kind::Square:
        m_bgView->setCornerRadius(0);
        break;
    case CalendarView::Style::CellShapeOptions::Kind::Bevel:
        m_bgView->setCornerRadius(shape.radius);
        break;
    }
}

QString CalendarDayCell::description() const
{
    const QString text = m_textLabel->text().isEmpty() ? QStringLiteral(" ") : m_textLabel->text();
    return QStringLiteral("<DayCell (text:\"%1\")>").arg(text);
}
