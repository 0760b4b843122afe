// The sound effects behind the sound switch, heard through the default mixer.
#include "settings/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio_mixer.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/memory_preferences.h"
#include "engine/preferences.h"
#include "engine/world.h"

namespace {

// A clip of one constant level, so the mix tells which effect played and how many overlap.
eng::AudioClipPtr Level(float value) {
  auto clip = std::make_shared<eng::AudioClip>();
  // The clip runs at the mixer's own rate, so no rate conversion comes between its samples and the
  // mix.
  clip->sampleRate = eng::AudioMixer::kSampleRate;
  clip->channels = 1;
  // Long enough to be still sounding after several mixes of 16 frames.
  clip->samples.assign(4800, value);
  return clip;
}

// The three levels differ and are exact in binary, so the heard level names the effect when one
// plays alone.
constexpr float kFold = 0.125f;
constexpr float kUnfold = 0.25f;
constexpr float kSuccess = 0.375f;

class SoundManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::SetCurrentPreferences(&prefs_);
    eng::DefaultMixer().StopAll();
    // At full master volume the mixed level equals the clip's level. The mixer is shared, so the
    // volume is set anew for each test.
    eng::DefaultMixer().SetMasterVolume(1.0f);
  }
  void TearDown() override {
    eng::DefaultMixer().StopAll();
    eng::SetCurrentPreferences(nullptr);
  }

  // The object name lets a test tell two managers apart by the object that carries the shared
  // source.
  SoundManager& StartManager(const char* objectName = "Game Manager") {
    SoundManager& m = world_.CreateObject(objectName).AddComponent<SoundManager>();
    m.foldSound = Level(kFold);
    m.unfoldSound = Level(kUnfold);
    m.successSound = Level(kSuccess);
    world_.Frame(1.0 / 60.0);  // runs Start
    return m;
  }

  // The level of the next mixed frame.
  static float Heard() {
    float out[2 * 16];
    eng::DefaultMixer().Mix(out, 16);
    return out[0];
  }

  eng::MemoryPreferences prefs_;
  eng::World world_;
};

// A level of 0 stands for a name that must match no effect.
struct NameCase {
  const char* name;
  float level;
};

class SoundNameTest : public SoundManagerTest, public testing::WithParamInterface<NameCase> {};

TEST_P(SoundNameTest, NamesAreComparedExactly) {
  SoundManager& m = StartManager();
  m.PlaySound(GetParam().name);
  EXPECT_FLOAT_EQ(Heard(), GetParam().level);
}

// The silent rows differ from a real name only by case or a trailing space, or are empty. An
// unknown name is ignored without failing.
INSTANTIATE_TEST_SUITE_P(Names, SoundNameTest,
                         testing::Values(NameCase{"fold", kFold}, NameCase{"unfold", kUnfold},
                                         NameCase{"success", kSuccess}, NameCase{"Fold", 0.0f},
                                         NameCase{"fold ", 0.0f}, NameCase{"", 0.0f},
                                         NameCase{"SUCCESS", 0.0f}));

TEST_F(SoundManagerTest, FreshInstallHasSoundOn) {
  SoundManager& m = StartManager();
  EXPECT_TRUE(m.IsSoundEnabled());
}

TEST_F(SoundManagerTest, SoundOffPlaysNothingAndToggleOnPlaysOneFold) {
  // Must come before StartManager, because the manager takes the saved switch when it starts.
  prefs_.SetInt("SoundEnable", 0);
  SoundManager& m = StartManager();
  ASSERT_FALSE(m.IsSoundEnabled());
  m.PlaySound("success");
  EXPECT_FLOAT_EQ(Heard(), 0.0f);

  // The switch has to be on before the fold is asked for, or the acknowledgement would be silenced
  // by the old state.
  m.SoundToggle();
  EXPECT_EQ(prefs_.GetInt("SoundEnable", -1), 1);
  EXPECT_FLOAT_EQ(Heard(), kFold);
  EXPECT_EQ(eng::DefaultMixer().PlayingCount(), 1);

  // The fold has most of its samples left and would otherwise still be heard after the switch goes
  // off.
  eng::DefaultMixer().StopAll();
  m.SoundToggle();
  EXPECT_EQ(prefs_.GetInt("SoundEnable", -1), 0);
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
}

TEST_F(SoundManagerTest, QuickFoldsOverlap) {
  SoundManager& m = StartManager();
  m.PlaySound("fold");
  // Mixes 16 frames, so the first fold is already under way when the second begins. Hearing 0.125
  // + 0.125 = 0.25 shows that it was not cut off or restarted.
  Heard();
  m.PlaySound("fold");
  EXPECT_FLOAT_EQ(Heard(), 2 * kFold);
}

TEST_F(SoundManagerTest, EffectsKeepTheSourceDefaults) {
  StartManager();
  eng::AudioSource* src = SoundManager::AudioSrc();
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(src->gameObject().name(), "Game Manager");
  // Effects play as one-shots, so the source's own clip stays empty.
  EXPECT_EQ(src->clip, nullptr);
  EXPECT_FLOAT_EQ(src->volume, 1.0f);
  EXPECT_FALSE(src->loop);
}

TEST_F(SoundManagerTest, LastManagerToStartOwnsTheSharedSource) {
  SoundManager& first = StartManager("First");
  StartManager("Second");
  ASSERT_NE(SoundManager::AudioSrc(), nullptr);
  EXPECT_EQ(SoundManager::AudioSrc()->gameObject().name(), "Second");
  first.PlaySound("unfold");  // plays on the second manager's source
  EXPECT_FLOAT_EQ(Heard(), kUnfold);
  EXPECT_EQ(SoundManager::AudioSrc()->PlayingOneShots(), 1);
}

TEST_F(SoundManagerTest, EmptyClipPlaysNothing) {
  SoundManager& m = StartManager();
  // Emptied after the start, so PlaySound must look at the clip when it is called and accept a
  // null one.
  m.foldSound = nullptr;
  m.PlaySound("fold");
  EXPECT_FLOAT_EQ(Heard(), 0.0f);
}

}  // namespace
