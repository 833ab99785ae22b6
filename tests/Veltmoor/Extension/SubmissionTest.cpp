// One submission of a button that makes something: a click begins it once; further clicks are dropped until
// a failure gives it back, and for good once the thing is made (until a screen that makes the next one reopens
// it); the screen hears every change of state, and only a change.
#include "Veltmoor/Extension/Submission.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum class Event { click, failure, success, reopen };

struct Step
{
    Event event;
    bool begins; // for a click: whether it may send
    Submission::State after;
};

} // namespace

TEST(Submission, AClickSendsOnceUntilAFailureAndNeverOnceMade)
{
    using State = Submission::State;
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] {
        { "a double click", { { Event::click, true, State::sending }, { Event::click, false, State::sending } } },
        { "a click after the answer made it",
            { { Event::click, true, State::sending }, { Event::success, false, State::made },
                { Event::click, false, State::made } } },
        { "a retry after a failure",
            { { Event::click, true, State::sending }, { Event::failure, false, State::ready },
                { Event::click, true, State::sending }, { Event::success, false, State::made } } },
        { "the next thing to make",
            { { Event::click, true, State::sending }, { Event::success, false, State::made },
                { Event::reopen, false, State::ready }, { Event::click, true, State::sending } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int changes = 0;
        Submission submission([&changes] { ++changes; });
        int expectedChanges = 0;
        State before = submission.state();
        for (const Step& step : c.steps) {
            switch (step.event) {
            case Event::click:
                EXPECT_EQ(submission.begin(), step.begins);
                break;
            case Event::failure:
                submission.failed();
                break;
            case Event::success:
                submission.succeeded();
                break;
            case Event::reopen:
                submission.reopen();
                break;
            }
            EXPECT_EQ(submission.state(), step.after);
            EXPECT_EQ(submission.isReady(), step.after == State::ready);
            if (step.after != before)
                ++expectedChanges;
            before = step.after;
            EXPECT_EQ(changes, expectedChanges);
        }
    }
}
