// Kinds shared by the whole game. The numeric values are part of the level data and of
// saved settings: never reorder them.
//
// Where the game's classes live:
//   game                    these kinds, and the subsystems without a namespace of their
//                           own (pieces, stations, gates, camera, HUD, currency)
//   Quillfern::Managers     GameManager, EventManager, LoadingManager, the service
//                           managers (SDKManager, VibrationManager, AnalyticsManager,
//                           AnalyticsSdk) and the haptics gate Vibration
//   Quillfern::Utilities    Joystick, SaveSystem, GameSettings and Parameters
//   Quillfern::Initializer  Initialize
//   PlayerSystem            REF, Player, PlayerLocomotion and the player's other parts
#pragma once
#include "engine/core/Reflect.h"

namespace game {

// Kind of a piece, and the counter a currency change names.
enum class GameplayMode { Vacume = 0, Plant = 1, Push = 2, Dirt = 3 };
TIDY_ENUM_NAMES(GameplayMode, "Vacume", "Plant", "Push", "Dirt")

// Upgradeable parameters of the settings asset.
enum class ParameterMode { Capacity = 0, ToolPower = 1, ToolRange = 2, MachineCapacity = 3, MachineSpeed = 4 };
TIDY_ENUM_NAMES(ParameterMode, "Capacity", "ToolPower", "ToolRange", "MachineCapacity", "MachineSpeed")

// Tokens picked up by walking over them.
enum class CollectedMode { Coin = 0, Trash = 1, Brick = 2 };
TIDY_ENUM_NAMES(CollectedMode, "Coin", "Trash", "Brick")

enum class StationMode { Collecter = 0, Shop = 1, Upgrade = 2, Idle = 3, TrashToBrick = 4 };
TIDY_ENUM_NAMES(StationMode, "Collecter", "Shop", "Upgrade", "Idle", "TrashToBrick")

enum class ToolKind { Vacume = 0, Sweeper = 1 };
TIDY_ENUM_NAMES(ToolKind, "Vacume", "Sweeper")

// The names double as the camera's shake animation triggers.
enum class CameraShakeMode { Soft = 0, Light = 1, Medium = 2, Heavy = 3 };
TIDY_ENUM_NAMES(CameraShakeMode, "Soft", "Light", "Medium", "Heavy")

// Haptic impact kinds (VibrationManager::ImpactType).
enum class ImpactType { Rigid = 0, Soft = 1, Light = 2, Medium = 3, Heavy = 4 };
TIDY_ENUM_NAMES(ImpactType, "Rigid", "Soft", "Light", "Medium", "Heavy")

// How strongly the haptics play: light halves each pulse's strength and length.
enum class HapticsStrength { Off, Light, Full };
TIDY_ENUM_NAMES(HapticsStrength, "Off", "Light", "Full")

}  // namespace game
