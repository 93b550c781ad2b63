#include "engine/store/scratch_store.h"

namespace kerbside {

namespace {

class ScratchStore final : public PreferenceStore {
  public:
    explicit ScratchStore(PreferenceStore& under) : under_(under) { copyValuesOf(under); }

    void endFrame() override { under_.endFrame(); }

  private:
    // persist() stays the in-memory store's: a set is kept in this layer only.
    PreferenceStore& under_;
};

}  // namespace

std::unique_ptr<PreferenceStore> scratchLayerOver(PreferenceStore& under) {
    return std::make_unique<ScratchStore>(under);
}

}  // namespace kerbside
