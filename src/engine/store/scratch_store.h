#pragma once

#include <memory>

#include "engine/store/preference_store.h"

namespace kerbside {

// A scratch layer over `under`: it reads what `under` holds when the layer is made, and
// every set made on it is seen by its own reads and goes nowhere else. Nothing reaches
// `under` or its file, so throwing the layer away undoes every set made on it. Its
// endFrame() is `under`'s, so a file-backed store below still finishes flushing what it
// took before the layer. `under` must outlive the layer and is not to be set meanwhile
// (the layer would not see it).
std::unique_ptr<PreferenceStore> scratchLayerOver(PreferenceStore& under);

}  // namespace kerbside
