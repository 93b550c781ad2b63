#pragma once
// Material: how a surface is drawn, shared by name ("material:Default" in a scene
// file): every renderer that names a material shares the one instance, so switching a
// keyword on it changes every surface drawn with it. Keywords switch shader features,
// such as "_EMISSION" for the glow of lit brake lights. The renderer reads them; a
// headless run keeps them as data.

#include <set>
#include <string>
#include <string_view>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace kerbside {

class Material : public Asset {
  public:
    static constexpr const char* kAssetKind = "material";

    Color color;
    // The texture's name in the content; empty for none.
    std::string texture;

    void enableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void disableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
    bool isKeywordEnabled(std::string_view keyword) const { return keywords_.contains(std::string(keyword)); }
    const std::set<std::string>& keywords() const { return keywords_; }

  private:
    std::set<std::string> keywords_;
};

}  // namespace kerbside
