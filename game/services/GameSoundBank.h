// The game's sounds, made in code: short effects for what the player does, made when
// the game starts, and a gentle music loop for each island, made when it is first
// played. Nothing is read from files.
//
//   game::AddGameSounds(audio);                  // once; the names below then play
//   audio.PlayMusic(game::AddMusic(audio, "Marsh"));
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace eng {
class Audio;
}

namespace game {

namespace sounds {
inline constexpr std::string_view Suction = "Suction";  // a loop
inline constexpr std::string_view Pop = "Pop";
inline constexpr std::string_view Full = "Full";
inline constexpr std::string_view Unload = "Unload";  // a piece leaving the tank at a station
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view CoinPickup = "CoinPickup";
inline constexpr std::string_view TrashPickup = "TrashPickup";
inline constexpr std::string_view BrickPickup = "BrickPickup";
inline constexpr std::string_view TrashDelivered = "TrashDelivered";
inline constexpr std::string_view Upgrade = "Upgrade";
inline constexpr std::string_view Refused = "Refused";
inline constexpr std::string_view GateExplode = "GateExplode";
inline constexpr std::string_view BrickPlaced = "BrickPlaced";
inline constexpr std::string_view ZoneComplete = "ZoneComplete";
inline constexpr std::string_view Horn = "Horn";
inline constexpr std::string_view Fanfare = "Fanfare";
inline constexpr std::string_view Tap = "Tap";
}  // namespace sounds

// The islands' moods, one for each island in order, each with its music loop
// "Music" + mood: its own key, tempo, metre and instrument.
inline constexpr std::array<std::string_view, 10> kMoods = {"Meadow", "Tropical", "Autumn", "Brickworks", "Clockwork",
                                                            "Quarry", "Marsh",    "Garden", "Dunes",      "Lantern"};
std::string MusicOf(std::string_view mood);
bool IsMood(std::string_view mood);

// Adds every effect unless the bank has them already.
void AddGameSounds(eng::Audio& audio);
// The mood's music loop (the first mood's for a name that is none).
eng::SoundClip MakeMusic(std::string_view mood);
// Adds the mood's music, if it is not there yet, and lets the other moods' loops go (a
// playing one plays on), so one island's music at a time takes memory. Returns its name.
std::string AddMusic(eng::Audio& audio, std::string_view mood);

}  // namespace game
