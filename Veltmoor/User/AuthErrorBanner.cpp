#include "Veltmoor/User/AuthErrorBanner.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/User/AuthScreenStyle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Label.h"

#include <QFontMetricsF>
#include <QPointer>

#include <algorithm>

namespace {
constexpr double padding = 12;
}

AuthErrorBanner::AuthErrorBanner(QWidget* parent)
    : platform::View(parent)
{
    m_box = new platform::View;
    m_box->setBackgroundColor(Qt::white);
    m_box->setBorderWidth(1);
    m_box->setBorderColor(Constants::Colors::Core::Red());
    m_label = new platform::Label;
    m_label->setFont(AuthScreenStyle::font(QStringLiteral("GloberBook"), 14));
    m_label->setTextColor(Constants::Colors::Core::Red());
    m_label->setNumberOfLines(0);
    m_label->setTextAlignment(platform::TextAlignment::Center);
    m_label->setAccessibilityIdentifier(QStringLiteral("AuthErrorMessage"));
    m_box->addSubview(m_label);
    addSubview(m_box);
    setAccessibilityIdentifier(QStringLiteral("AuthErrorBanner"));
    setHidden(true);
}

void AuthErrorBanner::showMessage(const QString& message)
{
    // A fade still pending from the previous message would cut this one short.
    platform::removeAllAnimations(this);
    if (m_fadeTimer)
        platform::AnimationClock::cancel(m_fadeTimer);
    m_label->setText(message);
    setHidden(false);
    setAlpha(1);
    setNeedsLayout();
    QPointer<AuthErrorBanner> self(this);
    platform::AnimationOptions easeOut;
    easeOut.curve = platform::AnimationCurve::easeOut;
    platform::animate(fadeInDuration, 0, easeOut, [self] {
        if (self)
            self->setAlpha(1);
    });
    // The fade begins once the message has been read, not as a delayed animation set going now: until then
    // the banner is shown at full strength in its state too (a delayed fade would already hold it at 0, and
    // whatever reads the state, the walk's view of the screen among them, would take it as gone).
    m_fadeTimer = platform::AnimationClock::schedule(
        readingTime(message) * 1000.0,
        [self, easeOut] {
            if (!self)
                return;
            self->m_fadeTimer = 0;
            platform::animate(fadeOutDuration, 0, easeOut, [self] {
                if (self)
                    self->setAlpha(0);
            });
        },
        this);
}

double AuthErrorBanner::readingTime(const QString& message)
{
    return std::clamp(1.5 + 0.06 * double(message.size()), shortestReadingTime, longestReadingTime);
}

void AuthErrorBanner::hideMessage()
{
    setHidden(true);
}

QString AuthErrorBanner::message() const
{
    return m_label->text();
}

double AuthErrorBanner::preferredHeight(double width) const
{
    const QFontMetricsF metrics(m_label->font());
    const QRectF text = metrics.boundingRect(QRectF(0, 0, std::max(1.0, width - 2 * padding), 1000),
        Qt::AlignHCenter | Qt::TextWordWrap, m_label->text().isEmpty() ? QStringLiteral("M") : m_label->text());
    return std::ceil(text.height()) + 2 * padding;
}

void AuthErrorBanner::layoutSubviews()
{
    m_box->setFrame(bounds());
    m_label->setFrame(bounds().adjusted(padding, padding / 2, -padding, -padding / 2));
}
