// Where an object's rectangle is in the world.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

TEST(TransformTest, TheWorldCentreIsTheRectanglesMiddleThroughEveryParent) {
    Engine engine;
    GameObject* parent = engine.CreateObject("Parent");
    parent->transform()->localPosition({10, 0, 0});
    parent->transform()->localScale({2, 2, 1});
    GameObject* child = engine.CreateObject("Child", parent->transform());
    child->transform()->sizeDelta({100, 50});
    child->transform()->pivot({0, 0});  // the rectangle runs from the pivot up and right
    child->transform()->localPosition({5, 5, 0});

    Vec3 c = child->transform()->WorldCentre();
    EXPECT_NEAR(c.x, 10 + 2 * (5 + 50), 1e-4);
    EXPECT_NEAR(c.y, 2 * (5 + 25), 1e-4);

    // A quarter turn: the middle (50, 25) of the rectangle turns to (-25, 50).
    child->transform()->localEulerAngles({0, 0, 90});
    c = child->transform()->WorldCentre();
    EXPECT_NEAR(c.x, 10 + 2 * (5 - 25), 1e-3);
    EXPECT_NEAR(c.y, 2 * (5 + 50), 1e-3);
}

}  // namespace
