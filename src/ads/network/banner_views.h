#pragma once
// BannerViews: puts the simulated networks' banners on screen: a strip with the
// network's name at the top or bottom edge for each banner unit that holds an advert and
// is visible, kept in the persistent scene so that a banner stays up across scene loads,
// as the networks' banner views float above whatever the game shows. Main thread.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/handle.h"

namespace kerbside {

class AdUnit;
class Runtime;
class SceneObject;

class BannerViews {
  public:
    // Matches the strips on screen to `banners`: new ones appear, hidden or gone ones leave.
    void sync(Runtime& runtime, const std::vector<std::shared_ptr<AdUnit>>& banners);

  private:
    std::map<const AdUnit*, std::pair<std::weak_ptr<AdUnit>, Handle<SceneObject>>> strips_;
};

}  // namespace kerbside
