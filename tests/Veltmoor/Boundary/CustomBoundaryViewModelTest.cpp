// The drawing model without a map: states by vertex count with a report at every write, the closing
// test, undo and redo of moved and inserted vertices, the diff, and the boundary list it reads and
// writes through its callbacks.
#include "Veltmoor/Boundary/CoordinateDiff.h"
#include "Veltmoor/Boundary/CustomBoundaryViewModel.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::map::Coordinate;

namespace {

Coordinate c(double lat, double lng)
{
    return { lat, lng };
}

// Corners of a small rectangle in ring order: a south-west, b north-west, cc north-east, d
// south-east. Tests compare them with exact equality, so reuse these constants rather than
// retyping nearby figures.
const Coordinate a = c(40.70, -74.00), b = c(40.71, -74.00), cc = c(40.71, -73.99), d = c(40.70, -73.99);

Polygon boundary(const QString& name, const QList<Coordinate>& points)
{
    return Polygon(name, points, QColor(26, 157, 236), TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
}

// A model over a list the test holds, with every state report and list write recorded.
struct Fixture
{
    // The recorders stand before the model, so they exist before its callbacks can run and outlive
    // it. The callbacks hold this, so a Fixture has to stay where it was built.
    QList<DrawingState> reported;
    QList<Polygon> list;
    int writes = 0;
    CustomBoundaryViewModel model {
        [this](DrawingState s) { reported << s; },
        [this] { return list; },
        [this](const QList<Polygon>& l) {
            list = l;
            // Counted because a write of an unchanged list would leave no other trace.
            ++writes;
        },
    };

    // A closed shape of the given vertices, history empty, no reports kept.
    void finished(const QList<Coordinate>& points)
    {
        for (const Coordinate& p : points)
            model.addCoordinate(p);
        // Set by hand, because the vertex count alone gets no further than readyToFinish.
        model.setDrawingState(DrawingState::finished);
        // Four vertices have produced five reports by now, one for each vertex and one for the
        // state set by hand. Dropping them lets a test compare only what its own calls report.
        reported.clear();
    }
};

} // namespace

TEST(BoundaryDrawingState, FollowsTheVertexCount)
{
    // Counts 2 and 3 sit on either side of the threshold: a shape needs three vertices before it
    // can be closed. The 60 shows that more vertices change nothing.
    const struct
    {
        int count;
        DrawingState state;
    } cases[] = { { 0, DrawingState::preEditing }, { 1, DrawingState::addMorePoint }, { 2, DrawingState::addMorePoint },
        { 3, DrawingState::readyToFinish }, { 60, DrawingState::readyToFinish } };
    for (const auto& k : cases) {
        // Starts from a state none of the cases expects, so a count that left the state unwritten
        // would fail.
        DrawingState state = DrawingState::finished;
        updateState(state, k.count);
        EXPECT_EQ(state, k.state) << k.count;
    }
}

TEST(BoundaryDrawingModel, StartsInPreEditingWithoutAReportAndReportsEveryWrite)
{
    Fixture f;
    EXPECT_EQ(f.model.drawingState(), DrawingState::preEditing);
    EXPECT_TRUE(f.reported.isEmpty());
    EXPECT_FALSE(f.model.isUndoAvailable());
    EXPECT_TRUE(f.model.showBoundaryList);
    f.model.undo();
    EXPECT_TRUE(f.reported.isEmpty()) << "undo with nothing to undo reports nothing";

    for (const Coordinate& p : { a, b, cc, d })
        f.model.addCoordinate(p);
    // Counts 1 to 4 in turn. The third and fourth reports are equal, so the callback signals a
    // write, not a change of state.
    EXPECT_EQ(f.reported,
        QList<DrawingState>({ DrawingState::addMorePoint, DrawingState::addMorePoint, DrawingState::readyToFinish,
            DrawingState::readyToFinish }));
    // A write of the same value is reported too.
    f.model.setDrawingState(DrawingState::readyToFinish);
    EXPECT_EQ(f.reported.size(), 5);
    // Direct writes of the other fields report nothing.
    f.model.editingIndex = 2;
    f.model.showBoundaryList = false;
    // Bypasses addCoordinate, so the state is not worked out again from the new count; code that
    // writes the vertices directly has to see to the state itself.
    f.model.coordinates.append(a);
    EXPECT_EQ(f.reported.size(), 5);
    EXPECT_EQ(f.writes, 0);
}

TEST(BoundaryDrawingModel, ClosingTest)
{
    Fixture f;
    // The limit itself is refused: 25.0 adds nothing, 25.5 does. No distance means there is
    // nothing to close on, so the vertex is added. The NaN row tells "distance > limit" from "not
    // (distance <= limit)", which agree on ordinary numbers but would give opposite answers here.
    const struct
    {
        std::optional<double> distance;
        bool adds;
    } cases[] = { { std::nullopt, true }, { 25.5, true }, { 25.0, false }, { 24.9, false }, { 0.0, false },
        { std::numeric_limits<double>::quiet_NaN(), false }, { std::numeric_limits<double>::infinity(), true } };
    for (const auto& k : cases)
        EXPECT_EQ(f.model.shouldAddCoordinate(a, k.distance), k.adds) << (k.distance ? *k.distance : -1);
    // The coordinate is not looked at.
    EXPECT_TRUE(f.model.shouldAddCoordinate(c(NAN, NAN), std::nullopt));
}

TEST(BoundaryDrawingModel, UndoWhileDrawingTakesTheLastVertex)
{
    Fixture f;
    for (const Coordinate& p : { a, b, cc })
        f.model.addCoordinate(p);
    f.reported.clear();
    ASSERT_TRUE(f.model.isUndoAvailable());
    f.model.undo();
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a, b }));
    EXPECT_EQ(f.model.drawingState(), DrawingState::addMorePoint);
    f.model.undo();
    f.model.undo();
    EXPECT_TRUE(f.model.coordinates.isEmpty());
    // The counts left are 2, 1 and 0, and each undo reports the state for its count. The fourth
    // undo below finds no vertex and must stay silent.
    EXPECT_EQ(f.reported,
        QList<DrawingState>({ DrawingState::addMorePoint, DrawingState::addMorePoint, DrawingState::preEditing }));
    EXPECT_FALSE(f.model.isUndoAvailable());
    f.model.undo();
    EXPECT_EQ(f.reported.size(), 3);
}

TEST(BoundaryDrawingModel, UndoInFinishedWithoutHistoryReopensTheShape)
{
    Fixture f;
    f.finished({ a, b, cc, d });
    // True although no step is recorded: in finished, undo can also re-open the shape, so this
    // does not prove that there is history.
    ASSERT_TRUE(f.model.isUndoAvailable());
    f.model.undo();
    // A single undo reports twice with the same value, so a listener must cope with the repeat.
    // All four vertices stay; only the state goes back.
    EXPECT_EQ(f.reported, QList<DrawingState>({ DrawingState::readyToFinish, DrawingState::readyToFinish }));
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a, b, cc, d }));

    // In none and saved nothing is undone.
    for (DrawingState state : { DrawingState::none, DrawingState::saved }) {
        f.model.setDrawingState(state);
        f.reported.clear();
        EXPECT_FALSE(f.model.isUndoAvailable());
        f.model.undo();
        EXPECT_TRUE(f.reported.isEmpty());
        EXPECT_EQ(f.model.coordinates.size(), 4);
    }
}

TEST(BoundaryDrawingModel, MovedAndInsertedVerticesUndoAndRedo)
{
    const Coordinate moved = c(40.705, -74.01);
    const Coordinate mid = c(40.712, -73.995);
    struct Case
    {
        const char* name;
        QList<Coordinate> edited;
    };
    // The edits cover the ends of the index range: a replacement at 0 and at 1, an insertion at 2,
    // and one at 4, just past the last vertex, where the closing edge runs from d back to a.
    const Case cases[] = {
        { "moved vertex", { a, moved, cc, d } },
        { "moved first vertex", { moved, b, cc, d } },
        { "inserted mid-point", { a, b, mid, cc, d } },
        { "inserted on the closing edge", { a, b, cc, d, mid } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        f.finished({ a, b, cc, d });
        const QList<Coordinate> before = f.model.coordinates;
        // The model is handed only the whole list after the edit and has to work out for itself
        // which vertex moved or came in.
        f.model.updateCoordinates(k.edited);
        EXPECT_EQ(f.model.coordinates, k.edited);
        EXPECT_TRUE(f.model.isUndoAvailable());
        EXPECT_FALSE(f.model.isRedoAvailable());
        f.model.undo();
        EXPECT_EQ(f.model.coordinates, before);
        EXPECT_TRUE(f.model.isRedoAvailable());
        f.model.redo();
        EXPECT_EQ(f.model.coordinates, k.edited);
        // A second undo shows that redo put the step back on the undo side instead of using it up.
        f.model.undo();
        EXPECT_EQ(f.model.coordinates, before);
        EXPECT_TRUE(f.reported.isEmpty()) << "the history leaves the state alone";
        // With a step to take back, undo stays in finished; only with the history empty does it
        // re-open the shape.
        EXPECT_EQ(f.model.drawingState(), DrawingState::finished);
    }
}

TEST(BoundaryDrawingModel, ANewStepAfterUndoEmptiesRedo)
{
    Fixture f;
    f.finished({ a, b, cc });
    f.model.updateCoordinates({ a, d, cc });
    f.model.undo();
    ASSERT_TRUE(f.model.isRedoAvailable());
    f.model.updateCoordinates({ a, b, d });
    EXPECT_FALSE(f.model.isRedoAvailable());
    // Must do nothing. Had the undone step, b to d at index 1, survived, redo would turn a, b, d
    // into a, d, d.
    f.model.redo();
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a, b, d }));
}

TEST(BoundaryDrawingModel, ChangesOfSeveralVerticesAndNonChanges)
{
    const Coordinate e = c(40.69, -74.0), g = c(40.69, -73.98), x = c(40.715, -73.99);
    // After one recorded step (cc moved to x) the list is this.
    const QList<Coordinate> recorded { a, b, x, d };
    struct Case
    {
        const char* name;
        QList<Coordinate> edited;
        // Decides two outcomes: whether the edited list is refused or taken over, and whether the
        // next undo reverts the earlier step or re-opens the shape.
        bool historyKept;
    };
    // Each list is compared with a, b, x, d. Dropping only d is ignored, so a single vertex cannot
    // be deleted through updateCoordinates; deleteCoordinate does that. Dropping x and d is
    // accepted, and undo cannot bring them back.
    const Case cases[] = {
        // The whole shape moved, or several vertices came or went: taken over, history gone.
        { "two inserted", { a, b, x, d, e, g }, false },
        { "two removed", { a, b }, false },
        { "all moved", { e, g, c(1, 1), c(2, 2) }, false },
        // Nothing to record: the list stays as it was.
        { "one removed", { a, b, x }, true },
        { "reordered", { d, x, b, a }, true },
        { "same", recorded, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        f.finished({ a, b, cc, d });
        f.model.updateCoordinates(recorded);
        ASSERT_EQ(f.model.coordinates, recorded);
        f.model.updateCoordinates(k.edited);
        EXPECT_EQ(f.model.coordinates, k.historyKept ? recorded : k.edited);
        f.model.undo();
        if (k.historyKept) {
            // The step from cc to x is still the latest one, so undo puts cc back at index 2.
            EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a, b, cc, d }));
            EXPECT_TRUE(f.model.isFinishedState());
        } else {
            // Nothing to take back: undo re-opens the shape instead.
            EXPECT_TRUE(f.model.isEditingState());
            EXPECT_EQ(f.model.coordinates, k.edited);
        }
    }
}

TEST(BoundaryDrawingModel, IndexesOutsideTheListAndMalformedSteps)
{
    Fixture f;
    f.finished({ a, b, cc });
    // Out of range: nothing removed, the new vertex at the end.
    f.model.replace(b, 7, d, 9, true);
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a, b, cc, d }));
    // An index without a value is half a side, and -3 is no position; the new vertex still goes to
    // the end, as with an index too large.
    f.model.replace(std::nullopt, -1, c(1, 2), -3, true);
    EXPECT_EQ(f.model.coordinates.last(), c(1, 2));
    // A vertex list written behind the history's back: undo inserts at the end rather than failing.
    f.model.coordinates = { a, b, cc };
    // Drops the steps recorded above, so the insertion of d at 3 is the only one that undo and
    // redo can reach.
    f.model.clearStack();
    f.model.replace(std::nullopt, std::nullopt, d, 3);
    f.model.coordinates = { a };
    f.model.undo(); // deletes d: not there, nothing removed
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a }));
    f.model.redo(); // inserts d at 3, beyond the end
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ a, d }));
    // delete: the first equal vertex, whatever index is given; a missing vertex is still recorded.
    f.model.coordinates = { a, b, a };
    // a stands at 0 and at 2. Removing the first leaves b, a; going by the given index 2 would
    // have left a, b.
    f.model.deleteCoordinate(a, 2);
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ b, a }));
    f.model.deleteCoordinate(cc, 0);
    EXPECT_EQ(f.model.coordinates, QList<Coordinate>({ b, a }));
    EXPECT_TRUE(f.model.isUndoAvailable());

    // Steps: well formed only with whole sides and at least one.
    using Step = CustomBoundaryViewModel::Step;
    // A side is a value with its index. Both sides make a replacement and the new side alone an
    // insertion; a value without its index is rejected.
    EXPECT_TRUE((Step { a, 0, b, 1 }).isWellFormed());
    EXPECT_TRUE((Step { std::nullopt, std::nullopt, b, 1 }).isWellFormed());
    EXPECT_FALSE((Step { std::nullopt, std::nullopt, std::nullopt, std::nullopt }).isWellFormed());
    EXPECT_FALSE((Step { a, std::nullopt, b, 1 }).isWellFormed());
    // Swaps the sides, which turns a step into its own reverse: a at 0 becoming b at 1 is undone
    // by b at 1 becoming a at 0. An insertion flips into a deletion.
    const Step flipped = Step { a, 0, b, 1 }.flip();
    EXPECT_EQ(flipped.oldValue, b);
    EXPECT_EQ(flipped.oldValueIndex, 1);
    EXPECT_EQ(flipped.newValue, a);
    EXPECT_EQ(flipped.newValueIndex, 0);
}

TEST(BoundaryCoordinateDiff, Examples)
{
    auto equal = [](const Coordinate& x, const Coordinate& y) { return x == y; };
    using Pairs = QList<std::pair<Coordinate, Coordinate>>;

    // Common vertices come as (old, new) pairs. Here b is only in the old list and d only in the
    // new one.
    CoordinateDiff diff = diffCoordinates({ a, b, cc }, { a, cc, d }, equal);
    EXPECT_EQ(diff.common, Pairs({ { a, a }, { cc, cc } }));
    EXPECT_EQ(diff.removed, QList<Coordinate>({ b }));
    EXPECT_EQ(diff.inserted, QList<Coordinate>({ d }));

    // Vertices are matched by presence, not by number: both old a's pair with the single new a, so
    // the loss of a duplicate shows up neither as removed nor as inserted.
    diff = diffCoordinates({ a, a }, { a }, equal);
    EXPECT_EQ(diff.common, Pairs({ { a, a }, { a, a } }));
    EXPECT_TRUE(diff.removed.isEmpty());
    EXPECT_TRUE(diff.inserted.isEmpty());

    // Order is not compared either, so a reordered list looks unchanged to the diff.
    diff = diffCoordinates({ a, b }, { b, a }, equal);
    EXPECT_TRUE(diff.removed.isEmpty());
    EXPECT_TRUE(diff.inserted.isEmpty());

    diff = diffCoordinates({}, { a }, equal);
    EXPECT_EQ(diff.inserted, QList<Coordinate>({ a }));

    // The predicate is asked (old, new).
    QList<std::pair<Coordinate, Coordinate>> asked;
    diffCoordinates({ a }, { b }, [&](const Coordinate& x, const Coordinate& y) {
        asked.append({ x, y });
        // Never matching keeps the predicate from pairing anything; only the order of its
        // arguments matters here.
        return false;
    });
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first(), std::make_pair(a, b));

    // Exact equality: the first of two equal vertices, nothing for the last bit changed or NaN.
    EXPECT_EQ(containsCoordinate({ b, a, a }, a), 1);
    // The next double towards zero, about 1.4e-14 degrees away: far too little to see on a map,
    // yet a different vertex under exact equality.
    const Coordinate nudged = c(a.latitude, std::nextafter(a.longitude, 0.0));
    EXPECT_EQ(containsCoordinate({ a }, nudged), std::nullopt);
    // NaN is not equal to itself, so a vertex holding one cannot be found even by an identical
    // copy.
    EXPECT_EQ(containsCoordinate({ c(NAN, 1) }, c(NAN, 1)), std::nullopt);
}

TEST(BoundaryDrawingModel, AddingEditingAndRemovingBoundaries)
{
    Fixture f;
    f.model.addCoordinate(a);
    f.model.addCoordinate(b);
    f.model.addCoordinate(cc);
    f.model.setDrawingState(DrawingState::finished);
    // Leaves a step in the history, so the checks after saving have something to find cleared.
    f.model.updateCoordinates({ a, b, d });
    // Taken before saving, which empties the vertices but does not work the state out again: a
    // count of 0 would give preEditing. Moving on to another state is left to the caller.
    const DrawingState state = f.model.drawingState();
    f.model.addBoundary(QStringLiteral("First"), QColor(55, 210, 190));
    ASSERT_EQ(f.list.size(), 1);
    EXPECT_EQ(f.list.first().displayName, QStringLiteral("First"));
    EXPECT_EQ(f.list.first().type, QStringLiteral("custom_boundary"));
    EXPECT_EQ(f.list.first().coordinates, QList<Coordinate>({ a, b, d }));
    EXPECT_EQ(f.list.first().color, QColor(55, 210, 190));
    EXPECT_EQ(f.list.first().tagMode, TagViewMode::labelAndButton);
    EXPECT_FALSE(f.list.first().id);
    EXPECT_TRUE(f.model.coordinates.isEmpty());
    EXPECT_FALSE(f.model.editingIndex);
    // Still in finished, where a shape with vertices offers undo even without history, so this
    // needs the vertices gone as well as the step.
    EXPECT_FALSE(f.model.isUndoAvailable());
    EXPECT_FALSE(f.model.isRedoAvailable());
    EXPECT_EQ(f.model.drawingState(), state);

    f.list = { boundary("One", { a, b, cc }), boundary("Two", { a, b, cc, d }), boundary("Three", { b, cc, d }) };
    const std::optional<Polygon> opened = f.model.editBoundary(1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->displayName, QStringLiteral("Two"));
    EXPECT_EQ(f.model.editingIndex, 1);
    f.model.coordinates = { d, cc, b };
    // The first save was counted too. Assigning f.list directly goes round the callback and counts
    // nothing.
    f.writes = 0;
    // With the editing index at 1 the save replaces that entry in place, using the model's current
    // vertices rather than those of the opened polygon.
    f.model.addBoundary(QStringLiteral("Two again"), Qt::red);
    ASSERT_EQ(f.list.size(), 3);
    EXPECT_EQ(f.list.at(1).displayName, QStringLiteral("Two again"));
    EXPECT_EQ(f.list.at(1).coordinates, QList<Coordinate>({ d, cc, b }));
    EXPECT_EQ(f.writes, 2) << "the list is written, then read and written once more";

    // Three boundaries make 3 the first index past the end. A refused open leaves no editing
    // index, so a later save would add, not overwrite.
    EXPECT_EQ(f.model.editBoundary(3), std::nullopt);
    EXPECT_EQ(f.model.editBoundary(-1), std::nullopt);
    EXPECT_FALSE(f.model.editingIndex);

    f.writes = 0;
    f.model.removeBoundary(3);
    f.model.removeBoundary(-1);
    // A refused removal does not even write the unchanged list back.
    EXPECT_EQ(f.writes, 0);
    EXPECT_EQ(f.list.size(), 3);

    // List order, then vertex order within each boundary, with shared corners repeated: three
    // times three gives nine.
    EXPECT_EQ(f.model.allBoundaryCoordinates(),
        QList<Coordinate>({ a, b, cc, d, cc, b, b, cc, d }));
    f.list.clear();
    EXPECT_TRUE(f.model.allBoundaryCoordinates().isEmpty());
}

// Removing a boundary while another is open for editing must not make a later save overwrite the wrong one.
TEST(BoundaryDrawingModel, RemovalKeepsTheEditingIndexOnItsBoundary)
{
    struct Case
    {
        const char* name;
        int editing;
        int removed;
        std::optional<int> after;
        QStringList names; // after saving "Edited"
    };
    // Removing A at 0 shifts C from 2 to 1, so the index must follow. Left at 2 it would lie
    // outside the two remaining boundaries, and the save would add a copy beside the old C.
    // Removing the edited boundary itself clears the index, and the drawing is saved as a new one.
    const Case cases[] = {
        { "an earlier one", 2, 0, 1, { "B", "Edited" } },
        { "a later one", 0, 2, 0, { "Edited", "B" } },
        { "the edited one", 1, 1, std::nullopt, { "A", "C", "Edited" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Fixture f;
        f.list = { boundary("A", { a, b, cc }), boundary("B", { a, b, d }), boundary("C", { b, cc, d }) };
        ASSERT_TRUE(f.model.editBoundary(k.editing));
        f.model.coordinates = { a, cc, d };
        f.model.removeBoundary(k.removed);
        EXPECT_EQ(f.model.editingIndex, k.after);
        f.model.addBoundary(QStringLiteral("Edited"), Qt::red);
        QStringList names;
        for (const Polygon& p : f.list)
            names << p.displayName;
        EXPECT_EQ(names, k.names);
    }
    // An index left outside the list by a list changed elsewhere adds rather than failing.
    Fixture f;
    f.list = { boundary("A", { a, b, cc }) };
    // One boundary in the list, so 4 points at nothing. The index is a plain field that nobody
    // checks on writing; the save has to.
    f.model.editingIndex = 4;
    f.model.coordinates = { a, b, d };
    f.model.addBoundary(QStringLiteral("New"), Qt::red);
    EXPECT_EQ(f.list.size(), 2);
    EXPECT_EQ(f.list.last().displayName, QStringLiteral("New"));
}

TEST(BoundaryDrawingModel, WithoutAnOwnerTheListIsEmptyAndWritesAreDropped)
{
    // All three callbacks are empty, so each has to be tested before it is called: addCoordinate
    // would report, and addBoundary would read and write the list.
    CustomBoundaryViewModel model({}, {}, {});
    model.addCoordinate(a);
    model.coordinates << b << cc;
    model.addBoundary(QStringLiteral("x"), Qt::red);
    // The boundary just saved is gone: the model keeps no list of its own to fall back on.
    EXPECT_TRUE(model.boundaries().isEmpty());
    EXPECT_EQ(model.editBoundary(0), std::nullopt);
}
