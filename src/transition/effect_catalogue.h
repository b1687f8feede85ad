// The effect catalogue: the 150 transitions by effect index, each a display name and an effect procedure.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "store/setting_values.h"
#include "transition/effect_proc.h"

namespace imagesaver::transition {

// The effect index: 1..150 select an entry; 0 means no effect (or custom drawing) and has no entry.
using TShowStyle = uint8_t;

using store::kEffectCount;

// One row of the catalogue. An effect is registered in exactly one place: its row, which names its index.
struct TEffect {
  int Index;
  std::string_view Name;
  // Null while the effect's family is not built; the control then treats the entry like Style 0.
  TEffectProc Proc;
};

// Entry n - 1 is effect index n. Names are not unique (18 and 33, 25 and 34): the index is the identity.
extern const std::array<TEffect, kEffectCount> kEffectTable;

// The entry of effect index `style`, or null for 0 and anything above 150.
const TEffect* FindEffect(int style);

// True when `style` has an entry with a procedure.
bool IsEffectAvailable(int style);

}  // namespace imagesaver::transition
