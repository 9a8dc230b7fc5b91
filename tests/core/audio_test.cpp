#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/Engine.h"
#include "core/assets/Resources.h"
#include "core/audio/Audio.h"
#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/scene/SceneObject.h"
#include "core/util/Log.h"

using namespace core;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit tone of `seconds` at 22050 Hz.
void WriteWav(const fs::path& file, float seconds) {
  const uint32_t rate = 22050;
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::vector<int16_t> pcm(samples);
  for (uint32_t i = 0; i < samples; ++i)
    pcm[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = samples * 2;
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

class AudioTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir = fs::temp_directory_path() / ("makeover_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    WriteWav(dir / "Sounds" / "tone.wav", 0.5f);
    WriteWav(dir / "Sounds" / "blip.wav", 0.05f);
  }
  void TearDown() override {
    Resources::SetRoot(MAKEOVER_ASSETS_DIR);
    fs::remove_all(dir);
  }
  Engine engine;  // its sound device closes with it
  fs::path dir;
};

TEST_F(AudioTest, PlaysAndStopsHeadless) {
  auto clip = AudioClip::LoadFile(dir / "Sounds" / "tone.wav");
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);

  auto* obj = SceneObject::Create("player");
  auto* src = obj->AddComponent<AudioSource>();
  src->playOnAwake = false;
  src->clip = clip;
  src->loop = true;
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  src->SetVolume(0.25f);
  src->SetMute(true);
  engine.Frame();
  EXPECT_TRUE(src->IsPlaying());  // muted still runs
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());

  // One-shots run on their own; destroying the player ends them.
  auto blip = AudioClip::LoadFile(dir / "Sounds" / "blip.wav");
  src->PlayOneShot(blip, 0.5f);
  EXPECT_TRUE(src->IsPlaying());
  auto* other = SceneObject::Create("other")->AddComponent<AudioSource>();
  other->clip = clip;
  other->Play();
  // A short clip ends by itself (the silent driver plays in real time).
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (src->IsPlaying() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
  SceneObject::Destroy(&other->Object());  // stops its sound on the way out
  engine.Frame();
  // Clips may outlive the device.
  Audio::Close();
  clip.reset();
  EXPECT_FALSE(Audio::IsOpen());
}

TEST_F(AudioTest, CompressedTracksPlayThroughTheOneStreamAndOverlapDecoded) {
  // The game's own tracks (Ogg): kept compressed, their length known.
  auto menu = AudioClip::Load("frontend/sounds/menu");
  auto selection = AudioClip::Load("frontend/sounds/selection");
  ASSERT_TRUE(menu && selection);
  EXPECT_TRUE(menu->Streamed());
  EXPECT_FALSE(menu->Decoded());
  EXPECT_NEAR(menu->Length(), 18.46f, 0.05f);
  auto tone = AudioClip::LoadFile(dir / "Sounds" / "tone.wav");
  ASSERT_TRUE(tone);
  EXPECT_FALSE(tone->Streamed());
  EXPECT_TRUE(tone->Decoded());

  auto player = [](const char* name, std::shared_ptr<AudioClip> clip) {
    auto* src = SceneObject::Create(name)->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    src->clip = std::move(clip);
    return src;
  };
  AudioSource* shell = player("shell", menu);
  shell->Play();
  EXPECT_TRUE(shell->IsPlaying());
  EXPECT_FALSE(menu->Decoded()) << "it has the stream";
  // A second track while the stream plays the first: both sound, the second decoded.
  AudioSource* makeover = player("makeover", selection);
  makeover->Play();
  EXPECT_TRUE(makeover->IsPlaying());
  EXPECT_TRUE(shell->IsPlaying());
  EXPECT_TRUE(selection->Decoded());
  // Volume and mute reach the stream at once; a muted track runs on.
  shell->SetVolume(0.25f);
  shell->SetMute(true);
  engine.Frame();
  EXPECT_TRUE(shell->IsPlaying());
  // The same track as a one-shot overlaps itself: decoded.
  shell->PlayOneShot(menu);
  EXPECT_TRUE(menu->Decoded());

  // Another track on the same player replaces it on the stream; stopping
  // or destroying the player frees the stream for the next one.
  auto gameplay = AudioClip::Load("frontend/sounds/gameplay");
  ASSERT_TRUE(gameplay);
  shell->clip = gameplay;
  shell->Play();
  EXPECT_TRUE(shell->IsPlaying());
  EXPECT_FALSE(gameplay->Decoded());
  SceneObject::Destroy(&shell->Object());
  engine.Frame();
  AudioSource* next = player("next", gameplay);
  next->Play();
  EXPECT_TRUE(next->IsPlaying());
  EXPECT_FALSE(gameplay->Decoded()) << "the stream was free again";
  next->Stop();
  EXPECT_FALSE(next->IsPlaying());
  next->Play();
  // The device may close while a track streams; its clip outlives it.
  Audio::Close();
  EXPECT_FALSE(next->IsPlaying());
  gameplay.reset();
  next->clip.reset();
}

TEST_F(AudioTest, LoadsByResourcePathAndFailsSoftly) {
  Resources::SetRoot(dir);
  auto clip = AudioClip::Load("Sounds/tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Name(), "Sounds/tone");
  // Held as the game's sounds are made (mono, 22050 Hz, 16 bits), not four
  // times that as stereo at 44100 Hz.
  EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
  EXPECT_EQ(clip->DecodedBytes(), 22050u * 2 / 2);
  // Decoded once while held; loaded afresh once nobody holds it.
  EXPECT_EQ(AudioClip::Load("Sounds/tone"), clip);
  clip.reset();
  clip = AudioClip::Load("Sounds/tone");
  ASSERT_TRUE(clip);

  LogCapture log;
  for (const char* bad : {"Sounds/missing", "../Sounds/tone", "/etc/passwd"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(AudioClip::Load(bad), nullptr);
  }
  EXPECT_TRUE(log.Contains("Sounds/missing"));

  // A player without a clip, or with a file that is no sound, stays silent.
  auto* src = SceneObject::Create("player")->AddComponent<AudioSource>();
  src->Play();
  EXPECT_FALSE(src->IsPlaying());
  std::ofstream(dir / "Sounds" / "junk.wav") << "not a sound";
  EXPECT_EQ(AudioClip::Load("Sounds/junk"), nullptr);
}

}  // namespace
