// The design screen on real screens: a tap at a design point lands where the
// drawn view shows that point, with or without a camera, on every shape of screen.
#include "engine/core/ScreenFit.h"

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"

namespace engine {
namespace {

struct Screen {
    int width, height;
};

class ScreenFitTest : public ::testing::Test {
protected:
    // The camera is made inside the function given to LoadScene and reaches the caller through the
    // captured pointer. The test only borrows it and never deletes it.
    Camera* AddCamera(Vec3 at, float fieldOfView) {
        Camera* camera = nullptr;
        engine.LoadScene("Fit", [&](Scene& scene) {
            camera = engine.CreateObject("Main Camera", scene)->AddComponent<Camera>();
            camera->transform()->position(at);
            camera->fieldOfView(fieldOfView);
        });
        return camera;
    }

    // Must stay above the engine: members are built in the order they are declared, and the engine
    // is built from these services. They also outlive it, as destruction runs the other way.
    HeadlessServices services;
    Engine engine{services.services()};
};

constexpr Screen kScreens[] = {{1080, 1920}, {1080, 2400}, {1536, 2048}, {540, 960}, {2400, 1080}};

TEST_F(ScreenFitTest, WithoutACameraTheViewKeepsTheDesignHeightAroundTheOrigin) {
    for (const Screen s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        engine.SetScreenSize(s.width, s.height);
        const Vec2 view = DesignScreen::ViewSize(s.width, s.height);
        // The height is fixed and the width follows the screen's shape: 1080x1920 gives a view
        // 10.8 wide, 2400x1080 one about 42.67 wide.
        EXPECT_FLOAT_EQ(view.y, 19.2f);
        EXPECT_FLOAT_EQ(view.x / view.y, float(s.width) / float(s.height));
        // The design screen's middle is the origin, its top left corner the view's.
        const Vec3 middle = DesignScreen::DesignToWorld(engine, nullptr, {540, 960});
        // A fixed tolerance, because EXPECT_FLOAT_EQ allows next to no rounding error around zero.
        EXPECT_NEAR(middle.x, 0, 1e-5f);
        EXPECT_NEAR(middle.y, 0, 1e-5f);
        const Vec3 corner = DesignScreen::DesignToWorld(engine, nullptr, {0, 0});
        // Design y grows downwards and world y upwards, so design (0, 0) on a 1080x1920 screen is
        // world (-5.4, 9.6).
        EXPECT_FLOAT_EQ(corner.x, -view.x / 2);
        EXPECT_FLOAT_EQ(corner.y, view.y / 2);
    }
}

TEST_F(ScreenFitTest, DesignPointsComeBackFromTheWorldThroughAnyCamera) {
    const Camera* camera = AddCamera({1.5f, -2, -10}, 77);
    for (const Screen s : kScreens) {
        engine.SetScreenSize(s.width, s.height);
        // The cast gives both entries one type, which a braced list in a range-for needs.
        for (const Camera* cam : {static_cast<const Camera*>(nullptr), camera})
            for (const Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{200, 1700}}) {
                SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " camera "
                                                << (cam != nullptr) << " at " << p.x << "," << p.y);
                const Vec3 world = DesignScreen::DesignToWorld(engine, cam, p);
                const Vec2 back = DesignScreen::WorldToDesign(engine, cam, world);
                EXPECT_NEAR(back.x, p.x, 0.01f);
                EXPECT_NEAR(back.y, p.y, 0.01f);
            }
    }
}

}  // namespace
}  // namespace engine
