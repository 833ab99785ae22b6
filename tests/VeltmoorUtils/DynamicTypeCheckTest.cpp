// The build the test command runs checks dynamic types: a handler that reaches an object whose own part
// has already gone (the way a QObject::destroyed handler meets a widget that is by then only a QWidget, or a
// view's teardown calls a delegate that is being destroyed) ends the program with a report. These plant
// that fault in a child process and expect the report, so that a tree that stopped checking shows here.

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Node {
    virtual ~Node()
    {
        // What a base class's teardown hands on to its observers, as QObject's destroyed() does.
        if (onTeardown)
            onTeardown();
    }
    std::function<void()> onTeardown;
};

struct Layer : Node {
    int depth = 3;
    virtual int level() const { return depth; }
};

volatile int seen = 0;

void readTheLayerInItsBaseTeardown()
{
    auto* layer = new Layer;
    layer->onTeardown = [layer] { seen = layer->depth; };
    delete layer;
}

void callTheLayerInItsBaseTeardown()
{
    auto* layer = new Layer;
    layer->onTeardown = [layer] { seen = layer->level(); };
    delete layer;
}

void downcastTheNodeInItsBaseTeardown()
{
    Node* node = new Layer;
    node->onTeardown = [node] { seen = static_cast<Layer*>(node)->depth; };
    delete node;
}

class DynamicTypeCheck : public testing::Test {
protected:
    void SetUp() override
    {
#ifndef VELTMOOR_CHECKS_DYNAMIC_TYPES
        GTEST_SKIP() << "this build does not check dynamic types (only the debug and asan presets do)";
#endif
        // The child starts afresh, not as a fork of a process whose Qt threads may hold locks.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(DynamicTypeCheck, AHandlerThatReachesAnObjectWhoseOwnPartHasGoneEndsTheProgram)
{
    EXPECT_DEATH(readTheLayerInItsBaseTeardown(), "does not point to an object of type '.*Layer'");
    EXPECT_DEATH(callTheLayerInItsBaseTeardown(), "does not point to an object of type '.*Layer'");
    EXPECT_DEATH(downcastTheNodeInItsBaseTeardown(), "does not point to an object of type '.*Layer'");
}

TEST_F(DynamicTypeCheck, AnObjectReachedWhileItIsWholeIsNoReport)
{
    auto* layer = new Layer;
    Node* node = layer;
    EXPECT_EQ(static_cast<Layer*>(node)->level(), 3);
    layer->onTeardown = [] { seen = 1; };
    delete node;
    EXPECT_EQ(seen, 1);
}

} // namespace
