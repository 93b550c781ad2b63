#pragma once
// Assets: things scenes refer to by kind and name ("clip:horn", "material:Default")
// and share: one instance per name in a runtime. Each asset type names its kind:
//   static constexpr const char* kAssetKind = "clip";
// A kind may have a catalogue (setMaker): it fills each asset as it is first made and
// refuses names it does not hold, which a scene file then may not name (load()).

#include <functional>
#include <map>
#include <memory>
#include <set>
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
    // The asset of that name, made on first use (blank when the kind's catalogue does
    // not hold the name: code may ask for any name).
    template <AssetType A>
    std::shared_ptr<A> get(std::string_view name) {
        return make<A>(name, false);
    }
    // As get(), but null when the kind's catalogue does not hold the name: what a scene
    // file names must exist.
    template <AssetType A>
    std::shared_ptr<A> load(std::string_view name) {
        return make<A>(name, true);
    }
    // The kind's catalogue: fills a new asset (its name already set) and answers whether
    // it holds that name. Assets made before keep what they have.
    template <AssetType A>
    void setMaker(std::function<bool(A&)> maker) {
        makers_[std::type_index(typeid(A))] = [maker = std::move(maker)](Asset& a) {
            return maker(static_cast<A&>(a));
        };
    }
    template <AssetType A>
    bool hasMaker() const {
        return makers_.contains(std::type_index(typeid(A)));
    }
    template <AssetType A>
    std::shared_ptr<A> find(std::string_view name) const {
        auto it = assets_.find({std::type_index(typeid(A)), std::string(name)});
        return it == assets_.end() ? nullptr : std::static_pointer_cast<A>(it->second);
    }

  private:
    template <AssetType A>
    std::shared_ptr<A> make(std::string_view name, bool mustExist) {
        const std::pair<std::type_index, std::string> key{std::type_index(typeid(A)), std::string(name)};
        if (auto it = assets_.find(key); it != assets_.end()) {
            if (mustExist && refused_.contains(key)) return nullptr;
            return std::static_pointer_cast<A>(it->second);
        }
        auto made = std::make_shared<A>();
        made->name_ = std::string(name);
        const auto maker = makers_.find(key.first);
        const bool known = maker == makers_.end() || maker->second(*made);
        if (!known && mustExist) return nullptr;
        if (!known) refused_.insert(key);
        assets_[key] = made;
        return made;
    }

    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> assets_;
    std::map<std::type_index, std::function<bool(Asset&)>> makers_;
    std::set<std::pair<std::type_index, std::string>> refused_;  // made blank by get()
};

}  // namespace kerbside
