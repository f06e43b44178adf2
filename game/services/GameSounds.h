// The game's sound: effects for what happens in the level, the vacuum's hum while it
// pulls, and the island's music. It sits in every level (with the HUD), makes the
// sounds once when the game starts, and plays them on the engine's sound output while
// the player has sound (and music) switched on in the settings.
//
// Most effects follow the event bus. Game code that has no event for a moment asks for
// a cue itself:
//
//   game::GameSounds::Play(game::sounds::Upgrade);
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Reflect.h"
#include "game/core/GameTypes.h"

namespace eng {
class Audio;
class GameObject;
}  // namespace eng

namespace game {

// What the sounds hear of the character: the tool pulling and the tank's load. The
// character (a folder above) implements it.
class SuctionSource {
 public:
  virtual bool Vacuming() const = 0;
  virtual bool OnBoat() const = 0;
  virtual float TankLoad() const = 0;  // 0 empty .. 1 full

 protected:
  ~SuctionSource() = default;
};

// The gold tokens flying to the HUD's counter; the HUD (a folder above) implements it.
class CoinTokens {
 public:
  // Null while the HUD has no tokens.
  virtual const std::vector<eng::Ref<eng::GameObject>>* Tokens() const = 0;

 protected:
  ~CoinTokens() = default;
};

class GameSounds : public eng::Component {
 public:
  static constexpr int kPopsPerFrame = 3;
  static constexpr int kCoinsPerFrame = 2;

  // The sounds of the running level.
  static inline eng::Ref<GameSounds> instance;

  std::string mood;  // one of kMoods; empty: by the level's place in the list
  float musicVolume = 0.3f;
  float suctionVolume = 0.3f;

  static void Fields(eng::FieldList<GameSounds>& f) {
    TIDY_FIELD(f, mood);
    TIDY_FIELD(f, musicVolume, eng::ClampTo(0, 1));  // gains: below 0 flips, above 1 clips
    TIDY_FIELD(f, suctionVolume, eng::ClampTo(0, 1));
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // An effect, while sound is on.
  void Cue(std::string_view name, float volume = 1, float pitch = 1);
  static void Play(std::string_view name, float volume = 1, float pitch = 1) {
    if (GameSounds* sounds = instance.get()) sounds->Cue(name, volume, pitch);
  }
  // A build zone finished, the completed-th of the area's zones: a chime, a tone
  // higher for each one before it.
  static void ZoneCompleted(int completed);
  // Rereads the sound and music settings (the settings panel changed them).
  void RefreshSettings();
  // The mood whose music plays.
  std::string_view Mood() const;

  void CurrencyChanged(GameplayMode mode, int amount);
  void CountainerFull(bool full);
  void ItemCollected(CollectedMode mode);

 private:
  void SubscribeHandlers();
  void FollowSuction();
  void FollowCoinTokens();
  void FollowTaps();
  void StartMusic();
  void StopLoops();
  float Load01() const;
  float Jitter();  // 0..1, the sounds' own: the game's random numbers stay the game's

  eng::Audio* audio = nullptr;
  eng::Ref<SuctionSource> player;
  eng::Ref<CoinTokens> hud;
  bool soundOn = true;
  bool musicOn = true;
  eng::VoiceId suction = 0;
  eng::VoiceId music = 0;
  int popsThisFrame = 0;
  std::vector<bool> coinsFlying;
  int cascade = 0;         // coins landed in the current cascade
  float cascadeQuiet = 0;  // seconds since the last coin landed
  int64_t clicksSeen = 0;
  uint32_t jitter = 0x9e3779b9u;
};

}  // namespace game
