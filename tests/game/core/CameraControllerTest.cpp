// The screen fit: a wider field of view on screens narrower than the design.
#include "game/core/CameraController.h"

#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/services/HeadlessServices.h"

namespace game {
namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    engine::Camera* Fit(int width, int height) {
        engine.SetScreenSize(width, height);
        engine::Camera* camera = nullptr;
        // The camera is assigned while the scene is being set up, before the step below runs the
        // controller's first frame.
        engine.LoadScene("Game", [&](engine::Scene& scene) {
            camera = engine.CreateObject("Main Camera", scene)->AddComponent<engine::Camera>();
            camera->fieldOfView(40);
            auto* fit = engine.CreateObject("Fit", scene)->AddComponent<CameraController>();
            fit->cam = camera;
        });
        engine.Step(1.0f / 60);
        return camera;
    }

    // Declared before the engine, which is built from it and is destroyed first.
    engine::HeadlessServices services;
    engine::Engine engine{services.services()};
};

TEST_F(CameraControllerTest, FitsTheFieldOfViewToTheScreen) {
    struct Case {
        int width, height;
        float fieldOfView;
    };
    // The expected values follow 65 * h / 2021, where h is the height scaled to a width of 1080,
    // held between 65 and 170. For 1440 x 3200, h is 2400 and the result 77.19; 1536 x 2048 gives
    // h = 1440 and stays at 65; 100 x 5000 stops at 170.
    for (const Case c : {Case{1080, 1920, 65}, Case{1080, 2340, 75.26f}, Case{1080, 2400, 77.19f},
                         Case{1440, 3200, 77.19f}, Case{1536, 2048, 65}, Case{1080, 2021, 65},
                         Case{540, 1920, 123.5f}, Case{100, 5000, 170}}) {
        // Each case loads the scene again, so a new controller fits a new camera that starts at
        // 40.
        EXPECT_NEAR(Fit(c.width, c.height)->fieldOfView(), c.fieldOfView, 0.005f)
            << c.width << " x " << c.height;
    }
}

// A window made taller or narrower, or a phone turned, fits again in its next frame.
TEST_F(CameraControllerTest, FitsAgainWheneverTheScreenChangesSize) {
    engine::Camera* camera = Fit(1080, 1920);
    struct Case {
        int width, height;
        float fieldOfView;
    };
    for (const Case c : {Case{540, 1200, 77.19f}, Case{1080, 2340, 75.26f}, Case{1080, 1920, 65},
                         Case{1080, 2400, 77.19f}}) {
        engine.SetScreenSize(c.width, c.height);
        engine.StepFrames(1);
        EXPECT_NEAR(camera->fieldOfView(), c.fieldOfView, 0.005f) << c.width << " x " << c.height;
    }
    // A field of view set by hand stays while the size does not change.
    camera->fieldOfView(50);
    engine.StepFrames(3);
    EXPECT_NEAR(camera->fieldOfView(), 50, 0.005f);
}

TEST_F(CameraControllerTest, WithoutACameraItSaysSoAndPlayGoesOn) {
    // The controller's camera is left unset here.
    engine.LoadScene("Game", [&](engine::Scene& scene) {
        engine.CreateObject("Fit", scene)->AddComponent<CameraController>();
    });
    engine.Step(1.0f / 60);
    EXPECT_TRUE(services.log.Contains("no camera to fit"));
}

}  // namespace
}  // namespace game
