#pragma once
// Assets: things scenes refer to by kind and name ("clip:horn", "material:Default")
// and share: one instance per name in a runtime. Each asset type names its kind:
//   static constexpr const char* kAssetKind = "clip";

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace kerbside {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }

private:
    friend class AssetLibrary;
    std::string name_;
};

template <class A>
concept AssetType = std::is_base_of_v<Asset, A> && requires {
    { A::kAssetKind } -> std::convertible_to<std::string_view>;
};

class AssetLibrary {
public:
    // The asset of that name, made on first use.
    template <AssetType A>
    std::shared_ptr<A> get(std::string_view name) {
        auto& slot = assets_[{std::type_index(typeid(A)), std::string(name)}];
        if (!slot) {
            auto made = std::make_shared<A>();
            made->name_ = std::string(name);
            slot = made;
        }
        return std::static_pointer_cast<A>(slot);
    }
    template <AssetType A>
    std::shared_ptr<A> find(std::string_view name) const {
        auto it = assets_.find({std::type_index(typeid(A)), std::string(name)});
        return it == assets_.end() ? nullptr : std::static_pointer_cast<A>(it->second);
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets_;
};

}  // namespace kerbside
