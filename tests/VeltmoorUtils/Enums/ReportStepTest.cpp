/*
 * Checks the raw values, lookups, titles and transitions of four small enum wrappers. Each test
 * builds its own table or values and shares no state with the others. Lookups by raw value return
 * an optional, so the tests cover both the values that exist and the numbers just outside the
 * range. The State tests run each toggle from every state, which also proves which states a toggle
 * leaves alone.
 */
#include "VeltmoorUtils/Enums/BoolState.h"
#include "VeltmoorUtils/Enums/LineStyle.h"
#include "VeltmoorUtils/Enums/ReportVisualStep.h"
#include "VeltmoorUtils/Enums/State.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportVisualStepTest, RawValuesAndTitles)
{
    using VS = ReportVisualStep;
    // Raw values start at -1 for none, so step1 has raw value 0, which is also its index in
    // titles().
    const QList<std::tuple<VS::Value, int, QString>> rows { { VS::none, -1, QString() },
        { VS::step1, 0, "Select Report" }, { VS::step2, 1, "Customize Report" }, { VS::step3, 2, "Generate Report" } };
    for (const auto& [step, raw, title] : rows) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(VS(step).rawValue(), raw);
        EXPECT_EQ(VS::fromRawValue(raw), step);
        // none has no title of its own: it gives the empty text.
        EXPECT_EQ(VS(step).title(), title);
    }
    EXPECT_EQ(VS::titles(), (QStringList { "Select Report", "Customize Report", "Generate Report" }));
    // The valid range is -1 to 2; one past either end gives no value, not the nearest step.
    EXPECT_FALSE(VS::fromRawValue(3).has_value());
    EXPECT_FALSE(VS::fromRawValue(-2).has_value());
}

TEST(StateTest, RawValues)
{
    // The position in this list is the expected raw value: none is 0, open is 1 and waiting is 11.
    // Reordering the enum breaks the test.
    const QList<State::Value> order { State::none, State::open, State::closed, State::up, State::down, State::left,
        State::right, State::selected, State::deselected, State::finished, State::editing, State::waiting };
    // Stops the test on a size mismatch, because the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(order.size(), State::allCases().size());
    for (int raw = 0; raw < order.size(); ++raw) {
        EXPECT_EQ(State::allCases().at(raw), order[raw]);
        EXPECT_EQ(State(order[raw]).rawValue(), raw);
        EXPECT_EQ(State::fromRawValue(raw), order[raw]);
    }
    EXPECT_FALSE(State::fromRawValue(12).has_value());
    EXPECT_FALSE(State::fromRawValue(-1).has_value());
}

TEST(StateTest, TogglesChangeOnlyTheStatesTheyName)
{
    using Toggle = void (State::*)();
    struct Row
    {
        const char* name;
        Toggle toggle;
        // Pairs of start state and result. A state without a pair must come out unchanged.
        QList<std::pair<State::Value, State::Value>> changes;
    };
    const QList<Row> rows {
        { "toggleOpenClosed", &State::toggleOpenClosed,
            { { State::open, State::closed }, { State::closed, State::open } } },
        { "toggleUpDown", &State::toggleUpDown, { { State::up, State::down }, { State::down, State::up } } },
        { "toggleLeftRight", &State::toggleLeftRight,
            { { State::left, State::right }, { State::right, State::left } } },
        { "toggleClockwiseRotation", &State::toggleClockwiseRotation,
            { { State::up, State::right }, { State::right, State::down }, { State::down, State::left },
                { State::left, State::up } } },
        { "toggleSelection", &State::toggleSelection,
            { { State::selected, State::deselected }, { State::deselected, State::selected } } },
        { "nextProgressState", &State::nextProgressState,
            { { State::waiting, State::editing }, { State::editing, State::finished } } },
        { "previousProgressState", &State::previousProgressState,
            { { State::finished, State::editing }, { State::editing, State::waiting } } },
    };
    for (const Row& row : rows) {
        for (const State& start : State::allCases()) {
            SCOPED_TRACE(std::string(row.name) + " from " + std::to_string(start.rawValue()));
            State state = start;
            (state.*row.toggle)();
            // Without a matching pair the expected result stays the start state:
            // nextProgressState, for example, leaves finished as it is and does not wrap round.
            State::Value expected = start;
            for (const auto& [from, to] : row.changes) {
                // Compares with start, not with the running result, so that one step is taken.
                // From up the answer is right; following the result through the pairs would go on
                // to down, left and back to up.
                if (from == start)
                    expected = to;
            }
            EXPECT_EQ(state, expected);
        }
    }
    State state = State::up;
    // Four quarter turns go up, right, down, left and back to up.
    for (int i = 0; i < 4; ++i)
        state.toggleClockwiseRotation();
    EXPECT_EQ(state, State::up);
}

TEST(BoolStateTest, RawValuesAndJson)
{
    EXPECT_EQ(BoolState(BoolState::ignore).rawValue(), 0);
    EXPECT_EQ(BoolState(BoolState::yes).rawValue(), 1);
    // The raw value of no is 2, not 0, so a raw value must not be read as a plain truth value.
    EXPECT_EQ(BoolState(BoolState::no).rawValue(), 2);
    EXPECT_EQ(BoolState::fromRawValue(2), BoolState::no);
    EXPECT_FALSE(BoolState::fromRawValue(3).has_value());
    EXPECT_FALSE(BoolState::fromRawValue(-1).has_value());
    // ignore has no JSON form at all, while yes and no give the texts "true" and "false".
    EXPECT_FALSE(BoolState(BoolState::ignore).jsonValue().has_value());
    EXPECT_EQ(BoolState(BoolState::yes).jsonValue(), QStringLiteral("true"));
    EXPECT_EQ(BoolState(BoolState::no).jsonValue(), QStringLiteral("false"));
}

TEST(LineStyleTest, Equality)
{
    const LineStyle dotted = LineStyle::dotted;
    EXPECT_EQ(dotted, LineStyle::dotted);
    EXPECT_NE(dotted, LineStyle::line);
}

} // namespace
