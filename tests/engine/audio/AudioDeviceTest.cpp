// The mixer on SDL's silent dummy device: real sound files play, the engine clock still rules
// playback time, and a stale play token never stops the sound that reused its channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Scene.h"
#include "support/TempFolder.h"

namespace {

// A mono 16-bit PCM WAV of the given length (a quiet square wave) at this path.
std::string WriteWav(const std::filesystem::path& file, float seconds) {
    const std::string path = file.string();
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 1000 : -1000));
    return path;
}

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        path = WriteWav(folder / "square.wav", 0.5f);
    }
    nestwork_test::TempFolder folder{"audio"};
    std::string path;
};

TEST_F(AudioDeviceTest, SourcesPlayFilesOnTheDeviceWithTheEngineClock) {
    engine::Engine e;
    auto& audio = e.GetSystem<engine::AudioSystem>();
    if (!audio.OpenDevice()) GTEST_SKIP() << "no SDL audio device, not even the dummy one";
    engine::AudioClip clip;
    std::string error;
    ASSERT_TRUE(clip.LoadFromFile(path, error)) << error;
    ASSERT_NEAR(clip.Length(), 0.5f, 1e-4f);

    auto* src = e.ActiveScene().CreateObject("speaker")->AddComponent<engine::AudioSource>();
    src->clip = &clip;
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    e.Step(0.25f);
    EXPECT_NEAR(src->Time(), 0.25f, 1e-5f);
    e.Step(0.3f);
    EXPECT_FALSE(src->IsPlaying());
    src->PlayOneShot(&clip);
    EXPECT_EQ(audio.OneShotCount(), 1);
    EXPECT_FALSE(e.LogRecords().Contains(engine::LogLevel::Error, "Audio"));
}

// The mixer library is opened when a device opens, not linked: a machine without a sound card
// may lack a device, never the library or one of its functions.
TEST_F(AudioDeviceTest, TheMixerLibraryIsFoundWhenADeviceOpens) {
    engine::AudioDevice device;
    if (!device.Ok()) {
        EXPECT_EQ(device.Error().find("cannot load"), std::string::npos) << device.Error();
        EXPECT_EQ(device.Error().find(" has no "), std::string::npos) << device.Error();
    }
}

TEST_F(AudioDeviceTest, StaleTokensDoNotTouchANewerSound) {
    engine::Engine e;
    engine::AudioDevice device;
    if (!device.Ok()) GTEST_SKIP() << "no SDL audio device: " << device.Error();
    const int first = device.Play(path, false, 1.0f);
    ASSERT_GT(first, 0);
    device.Stop(first);
    EXPECT_FALSE(device.IsPlaying(first));
    const int second = device.Play(path, true, 1.0f);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    device.Stop(first);  // stale: the channel may now be the second sound's
    EXPECT_TRUE(device.IsPlaying(second));
    engine::Log::SetConsoleEnabled(false);
    EXPECT_EQ(device.Play("/nonexistent/file.wav", false, 1.0f), 0);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Error, "cannot load '/nonexistent/file.wav'"));
}

// Long loops (music) stream from their file, one at a time; everything else is decoded and kept.
TEST_F(AudioDeviceTest, LongLoopsStreamOneAtATimeAndTheRestIsDecoded) {
    engine::Engine e;
    engine::AudioDevice device;
    if (!device.Ok()) GTEST_SKIP() << "no SDL audio device: " << device.Error();
    const std::string music = WriteWav(folder / "music.wav", 10.0f);  // 160 KB: over the streaming size
    const std::string ambience = WriteWav(folder / "ambience.wav", 12.0f);
    const auto decoded = [] { return engine::MemoryTally::Bytes(engine::MemoryOwner::Audio); };
    const int64_t before = decoded();

    const int first = device.Play(music, true, 0.5f);
    ASSERT_GT(first, 0);
    EXPECT_TRUE(device.IsStreamed(first));
    EXPECT_TRUE(device.IsPlaying(first));
    EXPECT_EQ(decoded(), before) << "nothing decoded for the stream";

    // The stream is busy: a second long loop is decoded (10 s at 44.1 kHz stereo: 2 MB).
    const int second = device.Play(ambience, true, 0.5f);
    ASSERT_GT(second, 0);
    EXPECT_FALSE(device.IsStreamed(second));
    EXPECT_GT(decoded(), before + 2 * 1000 * 1000);
    const int64_t withAmbience = decoded();
    // A short sound and a long one played once are decoded too.
    EXPECT_FALSE(device.IsStreamed(device.Play(path, true, 1.0f)));
    EXPECT_GT(decoded(), withAmbience);

    device.Pause(first, true);
    device.SetVolume(first, 1.0f);
    device.Pause(first, false);
    EXPECT_TRUE(device.IsPlaying(first));
    device.Stop(first);
    EXPECT_FALSE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(second)) << "stopping the stream leaves the channels alone";
    const int third = device.Play(music, true, 0.5f);
    EXPECT_TRUE(device.IsStreamed(third));
    EXPECT_NE(third, first);
    device.Stop(first);  // stale: the stream is now the third sound's
    EXPECT_TRUE(device.IsPlaying(third));
    EXPECT_FALSE(e.LogRecords().Contains(engine::LogLevel::Error, "Audio"));
}

}  // namespace
