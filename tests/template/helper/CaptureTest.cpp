// Frame capture with a transparent background and the key-triggered photographer: the opacity of
// a pixel from its renders over black and white, the frame files and the completion message, the
// folder rules, and what a run without a window or a folder that cannot be made do. The capture
// tests draw under SDL's offscreen driver and are skipped where no offscreen OpenGL can be made.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "support/GameTestFixture.h"
#include "support/TempFolder.h"
#include "template/helper/Photographer.h"
#include "template/helper/TransparentBackgroundShooter.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Helper::Photographer;
using TamberTemplate::Helper::TransparentBackgroundShooter;

// One RGBA pixel over black and over white -> the composed pixel.
struct ComposeCase {
    // Printed with each failing channel, so a failure names its row of the table.
    const char* what;
    uint8_t black[4];
    uint8_t white[4];
    uint8_t out[4];
};

// Checks the compose step on single pixels, with no window or engine, so it runs even where the
// capture tests are skipped.
TEST(TransparentCompose, OpacityComesFromTheDifferenceOfTheTwoBackgrounds) {
    // The expected values follow from blending. What the white background adds to a channel is the
    // uncovered share, so opacity is 255 - (white - black), and the colour is the black render
    // divided by that opacity. Grey at a quarter: 223 - 32 = 191, opacity 255 - 191 = 64, colour
    // 32 * 255 / 64 = 127.5, about 128.
    const ComposeCase cases[] = {
        {"drawn alike over both: opaque, its own colour",
         {200, 100, 50, 255},
         {200, 100, 50, 255},
         {200, 100, 50, 255}},
        {"only the background: fully transparent", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {"red covering half the pixel: half transparent red",
         {128, 0, 0, 255},
         {255, 128, 128, 255},
         {255, 0, 0, 128}},
        {"grey at a quarter", {32, 32, 32, 255}, {223, 223, 223, 255}, {128, 128, 128, 64}},
    };
    for (const ComposeCase& c : cases) {
        std::vector<uint8_t> black(c.black, c.black + 4), white(c.white, c.white + 4), out;
        ASSERT_TRUE(TransparentBackgroundShooter::ComposeTransparent(black, white, out));
        // One step of slack covers rounding, as in the half red pixel, where 255 - 128 gives 127
        // and the table says 128.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], c.out[i], 1) << c.what << ", channel " << i;
    }
    std::vector<uint8_t> out;
    // Buffers of different sizes, here two pixels against one, cannot be paired up, so the call
    // has to answer false.
    EXPECT_FALSE(TransparentBackgroundShooter::ComposeTransparent(std::vector<uint8_t>(8),
                                                                  std::vector<uint8_t>(4), out));
    // The index is padded with zeros to four digits, which keeps the files in frame order when
    // sorted by name.
    EXPECT_EQ(TransparentBackgroundShooter::FramePath("shots", 7), "shots/0007 shot.png");
}

// Shared by the tests with a picture and those without. The former call OpenScene first and skip
// when it answers false; the latter leave the window null and must step the engine directly.
class CaptureTest : public GameTest {
protected:
    // A camera looking at a red cube that fills the middle of the picture, and a hidden window.
    bool OpenScene() {
        camera = E().ActiveScene().CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform()->SetPosition({0, 0, -4});
        auto* cube = engine::Primitives::Create(engine::PrimitiveType::Cube);
        cube->GetComponent<engine::MeshRenderer>()->GetMaterial()->color = engine::Color::Red();
        // This has to come before the window is made, because SDL picks its video driver when its
        // video part starts.
        engine::platform::UseOffscreenVideoDriver();
        window = std::make_unique<engine::platform::Window>(
            E(), engine::platform::WindowOptions{.width = 96, .height = 160, .hidden = true, .audio = false});
        return window->IsOpen();
    }
    // The settings are filled in before the component is attached, because the shooter acts on
    // them at once: the first capture test reads the folder name and capture rate before any frame
    // has run. The camera object takes ownership, and the returned pointer only refers to it.
    TransparentBackgroundShooter* AddShooter(const std::string& base, int frames) {
        auto made = std::make_unique<TransparentBackgroundShooter>();
        made->folderBaseName = base;
        made->framesToCapture = frames;
        return static_cast<TransparentBackgroundShooter*>(camera->AddComponentInstance(std::move(made)));
    }
    // One turn of the main loop: input, game step, picture. It needs a window. The 1/60 s is only
    // what is asked for; during a capture the capture rate decides how far game time moves.
    void Frame() {
        window->PollEvents();
        E().Step(1.0f / 60);
        window->Present();
    }
    void TearDown() override {
        // In the tests without a window the pointer is already null and the reset does nothing.
        window.reset();  // before the engine
        GameTest::TearDown();
    }

    // Not owned here. OpenScene sets it, or a test without a window does so itself, and AddShooter
    // needs it set.
    engine::GameObject* camera = nullptr;
    std::unique_ptr<engine::platform::Window> window;
};

TEST_F(CaptureTest, WritesEachFrameIntoTheFirstFreeFolderThenSaysItIsComplete) {
    // The window object exists even when it failed to open, so its error text can still be read
    // for the skip message.
    if (!OpenScene()) GTEST_SKIP() << "no offscreen OpenGL here: " << window->Error();
    TempFolder dir("capture");
    const std::string base = (dir / "Screenshots").string();
    std::filesystem::create_directories(base);  // taken: the capture goes to Screenshots1
    TransparentBackgroundShooter* shooter = AddShooter(base, 24);
    // The plain name is taken, so the first number is appended. This holds before any frame has
    // been stepped.
    EXPECT_EQ(shooter->FolderName(), base + "1");
    EXPECT_EQ(E().Time().captureFramerate, 24);
    ASSERT_NE(shooter->WhiteCamera(), nullptr);
    EXPECT_EQ(shooter->WhiteCamera()->gameObject()->Name(), "White Background Camera");
    // The extra camera hangs under the main one, so it moves along with it.
    EXPECT_EQ(shooter->BlackCamera()->gameObject()->Parent(), camera);

    const double start = E().Time().time;
    for (int i = 0; i < 24; ++i) Frame();
    // Without the capture rate, 24 steps of 1/60 s would add up to only 0.4 s.
    EXPECT_NEAR(E().Time().time - start, 1.0, 1e-3) << "24 frames of 1/24 s";
    EXPECT_EQ(shooter->VideoFrame(), 24);
    // After 24 steps the counter has reached the end, but the completion is announced only in a
    // later frame, hence the three extra frames below.
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "Complete!"));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(shooter->Done());
    EXPECT_FALSE(shooter->Failed());
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Rendered frame 24"));
    // A count of exactly one shows that the extra frames do not repeat the message.
    EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Info,
                                     "Complete! 24 videoframes rendered. File names are 0 indexed)"),
              1);
    EXPECT_EQ(E().Time().timeScale, 1.0f) << "the time scale of before, given back: the scene goes on";
    EXPECT_EQ(E().Time().captureFramerate, 0);
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(std::filesystem::exists(TransparentBackgroundShooter::FramePath(base + "1", i))) << i;
    // Indices start at 0, so 24 frames end at 0023 and a file 0024 would be one too many.
    EXPECT_FALSE(std::filesystem::exists(TransparentBackgroundShooter::FramePath(base + "1", 24)));
    // The folder that was there before the capture is left untouched.
    EXPECT_TRUE(std::filesystem::is_empty(base));

    int w = 0, h = 0, channels = 0;
    // The last argument makes stb hand back four channels per pixel whatever the file holds, while
    // the channels variable reports what the file itself has. That is why checking it for 4 proves
    // that opacity was saved.
    unsigned char* png =
        stbi_load(TransparentBackgroundShooter::FramePath(base + "1", 0).c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(channels, 4);
    // Rows lie one after another with four bytes per pixel. In a picture of 96 by 160 the centre
    // is pixel 80 * 96 + 48 = 7728, at byte 30912.
    const unsigned char* centre = png + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    // Four bytes in is the second pixel of the first row, far from the cube in the middle.
    const unsigned char* corner = png + 4;
    EXPECT_EQ(centre[3], 255) << "the cube is opaque";
    // Loose bounds: the pixel has to be clearly red, not one exact shade.
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 40);
    EXPECT_EQ(corner[3], 0) << "the background is transparent";
    stbi_image_free(png);
}

TEST_F(CaptureTest, AFolderThatCannotBeMadeIsOneErrorAndNothingIsCaptured) {
    if (!OpenScene()) GTEST_SKIP() << "no offscreen OpenGL here: " << window->Error();
    TempFolder dir("capture_file");
    // The stream is a temporary that closes at the end of the statement, so the file exists before
    // the shooter tries to make a folder beneath it, which no file system allows.
    std::ofstream(dir / "taken") << "a file, not a folder";
    TransparentBackgroundShooter* shooter = AddShooter((dir / "taken" / "Screenshots").string(), 4);
    // More frames than the four asked for, so a capture that had wrongly started would have had
    // time to finish.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_TRUE(shooter->Done());
    EXPECT_TRUE(shooter->Failed());
    // One error over six frames: the failure is not tried and reported again in each frame.
    EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, "cannot create the folder"), 1);
    EXPECT_FALSE(Logged(engine::LogLevel::Info, "Complete!"));
    // A failed capture must not leave the game running at the capture rate or with a changed time
    // scale.
    EXPECT_EQ(E().Time().captureFramerate, 0);
    EXPECT_EQ(E().Time().timeScale, 1.0f);
}

TEST_F(CaptureTest, WithoutAWindowTheCaptureSaysSoOnceAndStops) {
    TempFolder dir("capture_headless");
    // The camera is made by hand because OpenScene would also open a window.
    camera = E().ActiveScene().CreateObject("Main Camera");
    camera->AddComponent<engine::Camera>();
    TransparentBackgroundShooter* shooter = AddShooter((dir / "Screenshots").string(), 4);
    // Frame would go through the null window here, so the engine is stepped on its own.
    E().StepFrames(5, 1.0f / 60);
    EXPECT_TRUE(shooter->Failed());
    EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, "this run has no window"), 1);
    EXPECT_FALSE(std::filesystem::exists(TransparentBackgroundShooter::FramePath(shooter->FolderName(), 0)));
}

TEST_F(CaptureTest, ThePhotographerWritesTheFrameOnItsKeyPausesAndResumesOnTheNextPress) {
    if (!OpenScene()) GTEST_SKIP() << "no offscreen OpenGL here: " << window->Error();
    TempFolder dir("photos");
    // The two magic bytes are the ones that PNG and JPEG files begin with, so the test sees that
    // the content matches the format and not just the extension.
    struct Shot {
        Photographer::Format format;
        const char* file;
        unsigned char magic0, magic1;
    };
    // Both passes write to the same folder, yet the JPEG is again number 0001: the PNG of the
    // first pass does not use up its number.
    for (const Shot& shot : {Shot{Photographer::Format::PNG, "Photo 0001.png", 0x89, 'P'},
                             Shot{Photographer::Format::JPEG, "Photo 0001.jpg", 0xFF, 0xD8}}) {
        auto* photographer = Make<Photographer>("Photographer", [&](Photographer& p) {
            p.folderPath = (dir / "Photos").string();
            p.format = shot.format;
        });
        auto& input = E().GetSystem<engine::InputSystem>();
        // A full press takes two frames, one with the key down and one with it up. Without the
        // release, the later press would not count as a new one.
        input.InjectKey(engine::KeyCode::S, true);
        Frame();
        input.InjectKey(engine::KeyCode::S, false);
        Frame();
        const std::filesystem::path file = dir / "Photos" / shot.file;
        ASSERT_EQ(photographer->LastPhotoPath(), file.string());
        std::ifstream in(file, std::ios::binary);
        // Zeroed first, so a missing or empty file fails the comparison instead of comparing
        // leftover memory.
        unsigned char head[2] = {};
        in.read(reinterpret_cast<char*>(head), 2);
        EXPECT_EQ(head[0], shot.magic0);
        EXPECT_EQ(head[1], shot.magic1);
        EXPECT_TRUE(photographer->IsPausedAfterShot());
        // The pause is done through the time scale, so game time stands still while frames keep
        // running and the next key press is still noticed.
        EXPECT_EQ(E().Time().timeScale, 0.0f);
        input.InjectKey(engine::KeyCode::S, true);
        Frame();
        input.InjectKey(engine::KeyCode::S, false);
        Frame();
        EXPECT_FALSE(photographer->IsPausedAfterShot());
        EXPECT_EQ(E().Time().timeScale, 1.0f);
        EXPECT_FALSE(std::filesystem::exists(dir / "Photos" / "Photo 0002.png"))
            << "resuming takes no picture";
        // Removed at once, so that it does not answer the S key together with the photographer of
        // the next pass.
        engine::DestroyImmediate(photographer->gameObject());
    }
}

TEST_F(CaptureTest, WithoutAWindowThePhotographerSaysThereIsNoPicture) {
    TempFolder dir("photos_headless");
    auto* photographer =
        Make<Photographer>("Photographer", [&](Photographer& p) { p.folderPath = dir.String(); });
    // Called directly instead of through the key; the step after it gives the photographer a frame
    // in which to finish the request.
    photographer->TakeScreenShot();
    E().StepFrames(1, 1.0f / 60);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Photographer: this run has no window"));
    EXPECT_TRUE(photographer->LastPhotoPath().empty());
    // With no picture taken there is no pause either, or the game would stand still for nothing.
    EXPECT_EQ(E().Time().timeScale, 1.0f);
}

}  // namespace
}  // namespace nestwork_test
