/*
 * Turns game events and polled state into sound for one level. Awake fills the sound bank, then
 * Start finds the character and the HUD, reads the settings, subscribes to the event bus and
 * starts the music. Update polls what has no event here: the vacuum, the flying coins and the
 * interface clicks. Effects pass through Cue, which checks the sound setting, while the hum and
 * the music are held as voice ids in which 0 means not playing.
 */
#include "game/services/GameSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "game/core/EventManager.h"
#include "game/core/SaveSystem.h"
#include "game/services/GameSoundBank.h"

namespace game {

using Quillfern::Managers::EventManager;

namespace {

constexpr float kCascadeGap = 0.6f;  // seconds without a coin that end a cascade

}  // namespace

void GameSounds::Awake() {
  instance = this;
  audio = engine().Get<eng::Audio>();
  if (audio) AddGameSounds(*audio);
  if (!mood.empty() && !IsMood(mood))
    WarnData("mood", "no island music \"" + mood + "\"; the level's place in the list chooses it");
}

void GameSounds::Start() {
  player = eng::InterfaceRef(gameObject().scene().FindObjectOfType<SuctionSource>());
  hud = eng::InterfaceRef(gameObject().scene().FindObjectOfType<CoinTokens>());
  // Clicks made before this level started are counted as seen, so they do not set off a tap on the
  // first frame.
  if (const auto* ui = engine().Get<eng::UiSystem>()) clicksSeen = ui->clickCount();
  const Quillfern::Utilities::SaveSystem save(engine());
  soundOn = save.SoundEnabled();
  musicOn = save.MusicEnabled();
  SubscribeHandlers();
  StartMusic();
}

void GameSounds::OnDisable() {
  StopLoops();
  // Cleared only if it still points here; another level's sounds may already have taken the slot
  // in their Awake.
  if (instance.get() == this) instance.reset();
}

void GameSounds::SubscribeHandlers() {
  Subscribe(EventManager::CurrencyChanged, &GameSounds::CurrencyChanged);
  Subscribe(EventManager::CountainerFull, &GameSounds::CountainerFull);
  Subscribe(EventManager::ItemCollected, &GameSounds::ItemCollected);
  // These sound once everything else the moment does is done.
  Listen(EventManager::ShakeCamera, [this] { Cue(sounds::GateExplode, 0.9f); });  // a gate blows open
  Listen(EventManager::UseBrick, [this] { Cue(sounds::BrickPlaced, 0.7f); });
  Listen(EventManager::GetBrick, [this] { Cue(sounds::BrickPickup, 0.6f); });
  Listen(EventManager::UnloadTrash, [this] { Cue(sounds::TrashDelivered, 0.5f); });
  Listen(EventManager::OnBoat, [this] { Cue(sounds::Horn, 0.8f); });
  Listen(EventManager::Success, [this] { Cue(sounds::Fanfare, 0.8f); });
}

// ---- settings -------------------------------------------------------------------------

void GameSounds::RefreshSettings() {
  const Quillfern::Utilities::SaveSystem save(engine());
  soundOn = save.SoundEnabled();
  musicOn = save.MusicEnabled();
  // The id is zeroed as the voice stops, so it cannot be stopped twice. Nothing restarts the hum
  // here, because FollowSuction does so on its next pass; the music has no such poll and needs the
  // call below.
  if (!soundOn && audio && suction) audio->Stop(std::exchange(suction, 0));
  if (musicOn && !music) StartMusic();
  if (!musicOn && audio && music) audio->Stop(std::exchange(music, 0));
}

std::string_view GameSounds::Mood() const {
  if (IsMood(mood)) return mood;
  const int index = engine().activeSceneIndex();
  // Scene 1 gets the first mood and scene 10 the last; scene 11 wraps round to the first. Index 0
  // or below also gets the first.
  return kMoods[index >= 1 ? size_t(index - 1) % kMoods.size() : 0];
}

void GameSounds::StartMusic() {
  // The check on music keeps a second loop from starting over one that is already playing.
  if (!audio || !musicOn || music) return;
  music = audio->PlayMusic(AddMusic(*audio, Mood()), musicVolume);
}

void GameSounds::StopLoops() {
  if (!audio) return;
  if (suction) audio->Stop(std::exchange(suction, 0));
  if (music) audio->Stop(std::exchange(music, 0));
}

void GameSounds::Cue(std::string_view name, float volume, float pitch) {
  if (audio && soundOn) audio->Play(name, volume, pitch);
}

float GameSounds::Jitter() {
  // A xorshift step. The state must never be zero, as it would then stay zero. The result runs
  // from 0 to 1 with both ends included, in steps of 1/999.
  jitter ^= jitter << 13;
  jitter ^= jitter >> 17;
  jitter ^= jitter << 5;
  return float(jitter % 1000) / 999.0f;
}

// ---- every frame ----------------------------------------------------------------------

void GameSounds::Update() {
  popsThisFrame = 0;
  FollowSuction();
  FollowCoinTokens();
  FollowTaps();
}

float GameSounds::Load01() const { return player ? player->TankLoad() : 0.0f; }

// The hum runs while the tool is out and rises with the load.
void GameSounds::FollowSuction() {
  if (!audio) return;
  const bool pulling = soundOn && player && player->Vacuming() && !player->OnBoat();
  if (!pulling) {
    if (suction) audio->Stop(std::exchange(suction, 0));
    return;
  }
  const float load = Load01();
  // From empty to full the volume goes from 0.8 to 1.2 times the setting (0.24 to 0.36 at the
  // default 0.3), and the pitch from 0.85 to 1.35.
  const float volume = suctionVolume * (0.8f + 0.4f * load);
  const float pitch = 0.85f + 0.5f * load;
  if (!suction)
    suction = audio->PlayLoop(sounds::Suction, volume, pitch);
  else
    audio->Set(suction, volume, pitch);
}

// A coin clinks as each flying gold token lands on the counter, a little higher each
// time through a cascade.
void GameSounds::FollowCoinTokens() {
  cascadeQuiet += time().deltaTime;
  if (cascadeQuiet > kCascadeGap) cascade = 0;
  const auto* tokens = hud ? hud->Tokens() : nullptr;
  if (!tokens) return;
  // Newly added tokens start as not flying, so they cannot count as landed before they have been
  // seen in the air.
  coinsFlying.resize(tokens->size(), false);
  int landed = 0;
  for (size_t i = 0; i < tokens->size(); ++i) {
    const bool flying = (*tokens)[i] && (*tokens)[i]->activeSelf();
    // Landing is read from the change: active last frame, inactive or gone now.
    if (coinsFlying[i] && !flying) ++landed;
    coinsFlying[i] = flying;
  }
  for (int i = 0; i < std::min(landed, kCoinsPerFrame); ++i) {
    // The first coin plays at pitch 1, the second at 1.035, and from the fifteenth on it stays at
    // 1.49. Landings over the frame's limit are dropped and do not raise the pitch.
    Cue(sounds::Coin, 0.55f, 1.0f + 0.035f * float(std::min(cascade++, 14)));
    cascadeQuiet = 0;
  }
}

void GameSounds::FollowTaps() {
  const auto* ui = engine().Get<eng::UiSystem>();
  // Several clicks between two frames make a single tap.
  if (!ui || ui->clickCount() == clicksSeen) return;
  clicksSeen = ui->clickCount();
  Cue(sounds::Tap, 0.6f);
}

// ---- events ---------------------------------------------------------------------------

// A piece taken by the vacuum pops into the container, and one sold at a station
// plops out of it; a burst sounds only a few times.
void GameSounds::CurrencyChanged(GameplayMode mode, int amount) {
  // Pieces going in and out share one limit per frame, which Update resets.
  if (mode != GameplayMode::Vacume || amount == 0 || popsThisFrame >= kPopsPerFrame) return;
  ++popsThisFrame;
  if (amount > 0)
    Cue(sounds::Pop, 0.4f, 0.9f + 0.3f * Jitter() + 0.25f * Load01());
  else
    Cue(sounds::Unload, 0.35f, 0.9f + 0.3f * (1 - Load01()));
}

void GameSounds::CountainerFull(bool full) {
  if (full) Cue(sounds::Full, 0.7f);
}

void GameSounds::ItemCollected(CollectedMode mode) {
  if (mode == CollectedMode::Coin) Cue(sounds::CoinPickup, 0.6f, 0.95f + 0.1f * Jitter());
  if (mode == CollectedMode::Trash) Cue(sounds::TrashPickup, 0.6f, 0.9f + 0.2f * Jitter());
}

void GameSounds::ZoneCompleted(int completed) {
  // Two semitones per zone: the first plays at pitch 1, the second at about 1.12, and from the
  // seventh on it stays an octave up, at 2.
  Play(sounds::ZoneComplete, 0.8f, std::pow(2.0f, 2.0f * float(std::clamp(completed - 1, 0, 6)) / 12.0f));
}

}  // namespace game
