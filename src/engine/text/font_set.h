#pragma once
// The faces text is drawn with, one per role: Noto Sans for Latin, Cyrillic and Greek,
// Noto Sans CJK in its Simplified Chinese and Japanese cuts (one collection file, a face
// index each), Noto Sans Arabic, and DejaVu Sans for whatever the others lack. Fonts are
// found by family name through fontconfig, or given as files (tests, other platforms).
// A role whose font is missing is left empty with one log line naming the family; text
// then falls back along the chain, and a character no face has is reported missing.
//
// Each face is loaded twice from the same file: by HarfBuzz for shaping (unhinted, in
// font units, so advances scale linearly with size) and by FreeType for rasterising.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace kerbside {

class Log;

enum class FontRole : int { Latin = 0, Chinese, Japanese, Arabic, Fallback };
inline constexpr int kFontRoleCount = 5;
const char* fontRoleName(FontRole role);

// A font file and the face inside it (collections hold several).
struct FontFile {
    std::string path;
    int index = 0;
};

// Vertical metrics in ems (font units over units per em); descender is negative.
struct FontMetrics {
    double ascender = 0.8;
    double descender = -0.2;
    double lineGap = 0;
};

class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads `file` for both libraries; null with `error` set when it cannot be read.
    static std::unique_ptr<Font> load(FT_LibraryRec_* library, const FontFile& file, std::string& error);

    const FontFile& file() const { return file_; }
    hb_font_t* shaper() const { return hb_; }
    FT_FaceRec_* face() const { return face_; }
    int unitsPerEm() const { return upem_; }
    const FontMetrics& metrics() const { return metrics_; }
    bool hasGlyph(char32_t c) const;

  private:
    Font() = default;
    FontFile file_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* hb_ = nullptr;
    int upem_ = 1000;
    FontMetrics metrics_;
};

class FontSet {
  public:
    FontSet();
    ~FontSet();
    FontSet(FontSet&&) noexcept;
    FontSet& operator=(FontSet&&) noexcept;

    // The families of each role, asked of fontconfig. Every role not found is logged once.
    static FontSet discover(Log& log);
    // The given file per role (an empty path leaves the role empty); a file that cannot be
    // read is an error in the log naming it and its role.
    static FontSet fromFiles(const std::array<FontFile, kFontRoleCount>& files, Log& log);

    // The family fontconfig is asked for in each role.
    static const char* family(FontRole role);
    // The file fontconfig gives for exactly `family` (not a substitute), if any.
    static std::optional<FontFile> findFamily(const std::string& family);

    const Font* font(FontRole role) const;
    bool empty() const;
    FT_LibraryRec_* library() const { return library_; }

  private:
    void add(FontRole role, const FontFile& file, Log& log);
    FT_LibraryRec_* library_ = nullptr;
    std::array<std::unique_ptr<Font>, kFontRoleCount> fonts_;
};

}  // namespace kerbside
