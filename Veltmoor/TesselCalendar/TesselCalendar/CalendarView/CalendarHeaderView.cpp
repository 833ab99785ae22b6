#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarHeaderView.h"

#include "Veltmoor/Enums/TextStyle.h"
#include "Veltmoor/TesselCalendar/TesselCalendar/CalendarView/CalendarView.h"

#include "platform/core/DateFormatter.h"
#include "platform/ui/Label.h"

CalendarHeaderView::CalendarHeaderView(QWidget* parent)
    : platform::View(parent)
{
}

CalendarHeaderView::~CalendarHeaderView() = default;

platform::Label* CalendarHeaderView::monthLabel()
{
    if (!m_monthLabel) {
        m_monthLabel = new platform::Label;
        m_monthLabel->setTextAlignment(platform::TextAlignment::Center);
        m_monthLabel->setFont(TextStyle(TextStyle::heavy).font(24));
        m_monthLabel->setTextColor(CalendarView::Style::HeaderTextColor);
        addSubview(m_monthLabel);
    }
    return m_monthLabel;
}

platform::View* CalendarHeaderView::dayLabelContainerView()
{
    if (!m_dayLabelContainerView) {
        auto* container = new platform::View;
        const platform::DateFormatter formatter;
        const QStringList symbols = formatter.shortWeekdaySymbols();
        // Monday first, as the grid's columns: symbol 0 is Sunday.
        for (int n = 1; n <= 7; ++n) {
            auto* label = new platform::Label;
            label->setFont(TextStyle(TextStyle::medium).font(14));
            label->setText(symbols.value(n % 7).toUpper());
            label->setTextColor(CalendarView::Style::HeaderTextColor);
            label->setTextAlignment(platform::TextAlignment::Center);
            container->addSubview(label);
        }
        // The container has no size of its own and does not clip: its labels' frames are the header's.
        container->setClipsToBounds(false);
        m_dayLabelContainerView = container;
        addSubview(container);
    }
    return m_dayLabelContainerView;
}

void CalendarHeaderView::layoutSubviews()
{
    const QRectF b = bounds();
    monthLabel()->setFrame(QRectF(0, 0, b.width(), 29));
    platform::View* container = dayLabelContainerView();
    // A widget draws nothing outside its own rectangle, so the container spans the header while its labels
    // keep the header's coordinates.
    container->setFrame(b);
    const double w = b.width() / 7;
    const double h = b.height() / 2;
    int i = 0;
    for (QWidget* child : container->subviews()) {
        if (auto* label = qobject_cast<platform::Label*>(child))
            label->setFrame(QRectF(w * i++, h, w, h));
    }
}
