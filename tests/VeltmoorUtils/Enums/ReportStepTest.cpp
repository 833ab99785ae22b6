#include "VeltmoorUtils/Enums/ReportStep.h"
#include "VeltmoorUtils/Enums/BoolState.h"
#include "VeltmoorUtils/Enums/LineStyle.h"
#include "VeltmoorUtils/Enums/ListingSection.h"
#include "VeltmoorUtils/Enums/ReportVisualStep.h"
#include "VeltmoorUtils/Enums/State.h"

#include <gtest/gtest.h>

namespace {

std::optional<QString> text(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

TEST(ReportStepTest, EveryCaseMatchesItsRow)
{
    using S = ReportStep;
    using VS = ReportVisualStep;
    struct Row
    {
        S::Value step;
        int raw;
        VS::Value visual;
        const char* name;
    };
    const QList<Row> rows {
        { S::none, -1, VS::none, nullptr },
        { S::reportTypeSelection, 0, VS::step1, "Report type selection" },
        { S::listingSelectionOrEditing, 1, VS::step2, "Listing selection/editing" },
        { S::listingEdit, 2, VS::step2, nullptr },
        { S::subjectProperty, 3, VS::step2, nullptr },
        { S::additionalReportOptions, 4, VS::step2, "Additional report options" },
        { S::generateReport, 5, VS::step3, "Generate report" },
    };
    ASSERT_EQ(rows.size(), S::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const S step = rows[i].step;
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(S::allCases().at(i), step);
        EXPECT_EQ(step.rawValue(), rows[i].raw);
        EXPECT_EQ(S::fromRawValue(rows[i].raw), step);
        EXPECT_EQ(step.visualStep(), rows[i].visual);
        EXPECT_EQ(step.name(), text(rows[i].name));
    }
    EXPECT_FALSE(S::fromRawValue(6).has_value());
    EXPECT_FALSE(S::fromRawValue(-2).has_value());
    EXPECT_EQ(S::names(),
        (QStringList {
            "Report type selection", "Listing selection/editing", "Additional report options", "Generate report" }));
}

TEST(ReportVisualStepTest, RawValuesAndTitles)
{
    using VS = ReportVisualStep;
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
    EXPECT_FALSE(VS::fromRawValue(3).has_value());
    EXPECT_FALSE(VS::fromRawValue(-2).has_value());
}

TEST(ListingSectionTest, EveryCaseMatchesItsRow)
{
    using L = ListingSection;
    using R = ReportListingStatus;
    struct Row
    {
        L::Value section;
        const char* name;
        R::Value report;
        std::optional<QList<RecordType>> records;
    };
    const QList<Row> rows {
        { L::subjectProperty, "Subject Property", R::active, std::nullopt },
        { L::tagSelection, nullptr, R::active, std::nullopt },
        { L::active, "Active", R::active, std::nullopt },
        { L::inContract, "In Contract", R::inContract, std::nullopt },
        { L::offMarket, "Off Market", R::offMarket, std::nullopt },
        { L::sold, "Sold", R::sold, std::nullopt },
        { L::rented, "Rented", R::rented, std::nullopt },
        { L::listing, "Listings", R::active, QList<RecordType> { RecordType::sales, RecordType::rentals } },
        { L::building, "Buildings", R::active, QList<RecordType> { RecordType::building } },
    };
    ASSERT_EQ(rows.size(), L::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const L section = rows[i].section;
        SCOPED_TRACE(i);
        EXPECT_EQ(L::allCases().at(i), section);
        EXPECT_EQ(section.toString(), text(rows[i].name));
        EXPECT_EQ(section.toReportListingStatus(), rows[i].report);
        EXPECT_EQ(section.toRecordType(), rows[i].records);
    }
    EXPECT_EQ(L::forRecordTypes(), (QList<L> { L::listing, L::building }));
}

TEST(StateTest, RawValues)
{
    const QList<State::Value> order { State::none, State::open, State::closed, State::up, State::down, State::left,
        State::right, State::selected, State::deselected, State::finished, State::editing, State::waiting };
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
            State::Value expected = start;
            for (const auto& [from, to] : row.changes) {
                if (from == start)
                    expected = to;
            }
            EXPECT_EQ(state, expected);
        }
    }
    State state = State::up;
    for (int i = 0; i < 4; ++i)
        state.toggleClockwiseRotation();
    EXPECT_EQ(state, State::up);
}

TEST(BoolStateTest, RawValuesAndJson)
{
    EXPECT_EQ(BoolState(BoolState::ignore).rawValue(), 0);
    EXPECT_EQ(BoolState(BoolState::yes).rawValue(), 1);
    EXPECT_EQ(BoolState(BoolState::no).rawValue(), 2);
    EXPECT_EQ(BoolState::fromRawValue(2), BoolState::no);
    EXPECT_FALSE(BoolState::fromRawValue(3).has_value());
    EXPECT_FALSE(BoolState::fromRawValue(-1).has_value());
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
