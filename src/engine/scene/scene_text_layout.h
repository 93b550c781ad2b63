#pragma once
// A quick pass over a scene file's text that finds its top-level members and the
// element spans of its "objects" and "prefabs" arrays without building anything, so that
// the elements can be parsed and checked on several threads at once. It only tracks
// strings and brackets; the JSON parser still reads every span and reports any error in
// it. Text it does not understand (escaped keys, repeated keys, unbalanced brackets)
// makes it give up, and the loader parses the whole text in one go instead.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside {

struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last byte
    std::string_view of(std::string_view text) const { return text.substr(begin, end - begin); }
};

struct SceneTextLayout {
    struct Member {
        std::string key;
        TextSpan value;
        // Filled for the "objects" and "prefabs" arrays only.
        std::vector<TextSpan> elements;
        bool split = false;
    };
    std::vector<Member> members;
};

std::optional<SceneTextLayout> scanSceneText(std::string_view text);

}  // namespace kerbside
