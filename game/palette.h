#pragma once
// The colours the game's windows and handlers use, one name for each value.

#include "forms/controls.h"

#include <cstdint>

namespace hn {

constexpr int32_t kRed = rgb(255, 0, 0);
constexpr int32_t kWhite = rgb(255, 255, 255);
constexpr int32_t kPink = rgb(255, 128, 128);
constexpr int32_t kOrange = rgb(255, 128, 64);
constexpr int32_t kAmber = rgb(255, 128, 0);
constexpr int32_t kRose = rgb(255, 0, 128);
// The digit answer and the number and picture cells' answers.
constexpr int32_t kNavy = rgb(0, 0, 192);
// The self-scoring and flash panels' texts, and the word cells' answers.
constexpr int32_t kBlue = rgb(0, 0, 255);
constexpr int32_t kButtonGreen = rgb(128, 255, 128);
constexpr int32_t kWindowGreen = rgb(192, 255, 192);
constexpr int32_t kBrightGreen = rgb(0, 255, 0);

} // namespace hn
