// The game's sounds, made in code when the game starts: short effects for what the
// player does and one gentle music loop per island mood. Nothing is read from files.
//
//   game::AddGameSounds(audio);   // once; the names below then play
#pragma once
#include <array>
#include <string>
#include <string_view>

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

// Island moods, each with its music loop "Music" + mood.
inline constexpr std::array<std::string_view, 3> kMoods = {"Meadow", "Tropical", "Autumn"};
std::string MusicOf(std::string_view mood);

// Adds every sound unless the bank has them already.
void AddGameSounds(eng::Audio& audio);

}  // namespace game
