// The values settings take, named: the size of the effect catalogue, picture size and order, caption
// position and the background behind a prepared picture. The settings store keeps the numbers as the
// settings file holds them (any number may stand there); code compares them with these names.
#pragma once

#include <cstdint>

namespace imagesaver::store {

// Effect indices run from 1 to kEffectCount.
inline constexpr int kEffectCount = 150;

// "ImageSize": how a picture is fitted to the screen.
enum class TPictureSize : int32_t {
  Optimization = 0,     // larger pictures are shrunk
  OriginalSize = 1,     // larger pictures are cropped
  StretchToScreen = 2,  // every picture is scaled to fit
};

// "ImageSequence": the picture order.
enum class TPictureOrder : int32_t {
  InOrder = 0,
  Shuffle = 1,
  IntelligentRandom = 2,  // shuffled once at start-up, then shown in that order over and over
};

// Caption "Position": where a picture's caption is drawn (3 and any other value: the bottom of the screen).
enum class TCaptionPosition : int32_t {
  None = 0,
  BelowPicture = 1,
  AbovePicture = 2,
  ScreenBottom = 3,
  ScreenTop = 4,
  AtXY = 5,
};

// The background behind a prepared picture (any value above 2 stretches as 2 does).
enum class TPictureBgMode : uint8_t {
  Color = 0,
  Tiled = 1,
  Stretched = 2,
};

// True when the setting holds exactly this value.
template <typename Enum>
constexpr bool Is(int32_t setting, Enum value) {
  return setting == static_cast<int32_t>(value);
}

}  // namespace imagesaver::store
