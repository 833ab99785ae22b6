#pragma once

// A floating button's caption ("SEND INVITATION", "ADD NEW CLIENT", ...) is read as a part of its button:
// a click through the window on the words does what a click on the disc does, and nothing while the
// button is disabled.

#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/Label.h"

#include "support/DetailScreenTestBase.h"
#include "support/WindowInput.h"

#include <gtest/gtest.h>

#include <functional>

namespace captiontest {

// Clicks `caption` once with `button` disabled (no action may run) and once enabled (the button's action
// runs once); `afterTap` undoes what the enabled tap opened, where the screen goes on.
inline void expectCaptionActsAsItsButton(
    platform::Label* caption, CircleButton* button, const std::function<void()>& afterTap = {})
{
    ASSERT_TRUE(caption);
    ASSERT_TRUE(button);
    ASSERT_FALSE(caption->text().isEmpty());
    ASSERT_FALSE(caption->isHiddenView());
    int taps = 0;
    QObject counting;
    button->addTarget(platform::ControlEvent::touchUpInside, [&taps](platform::Control*) { ++taps; }, &counting);
    button->setEnabled(false);
    uitest::click(caption);
    uitest::ScreenFixture::settle();
    EXPECT_EQ(taps, 0) << caption->text().toStdString() << ": a disabled button's caption acted";
    button->setEnabled(true);
    uitest::click(caption);
    uitest::ScreenFixture::settle();
    EXPECT_EQ(taps, 1) << caption->text().toStdString() << ": a click on the caption did not reach its button";
    if (afterTap)
        afterTap();
}

} // namespace captiontest
