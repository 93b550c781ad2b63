/*
 * Loads each role's font file into FreeType and HarfBuzz and keeps the resulting fonts in an array
 * indexed by role. FontSet owns the FreeType library that its fonts' faces belong to, so each path
 * that gives the library up frees the fonts first. A file that fails to load is logged by add()
 * and leaves its slot null, so callers of font() must expect null.
 */
#include "engine/text/font_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstring>
#include <utility>

#include "engine/core/log.h"

namespace kerbside {

const char* fontRoleName(FontRole role) {
    switch (role) {
        case FontRole::Latin:
            return "Latin and Cyrillic";
        case FontRole::Chinese:
            return "Chinese";
        case FontRole::Japanese:
            return "Japanese";
        case FontRole::Arabic:
            return "Arabic";
        case FontRole::Fallback:
            return "fallback";
    }
    return "unknown";
}

Font::~Font() {
    if (hb_) hb_font_destroy(hb_);
    if (face_) FT_Done_Face(face_);
}

std::unique_ptr<Font> Font::load(FT_LibraryRec_* library, const FontFile& file, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->file_ = file;
    if (FT_New_Face(library, file.path.c_str(), file.index, &font->face_) != 0) {
        // Keeps ~Font, which runs as this returns, from handing FreeType a face that was never
        // opened.
        font->face_ = nullptr;
        error = "cannot read face " + std::to_string(file.index) + " of font file " + file.path;
        return nullptr;
    }
    // hb_blob_create_from_file_or_fail does not exist in every HarfBuzz Debian ships;
    // an unreadable file gives the empty blob, which FreeType has already refused above.
    hb_blob_t* blob = hb_blob_create_from_file(file.path.c_str());
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(file.index));
    // This drops only the local reference: the HarfBuzz face holds its own on the blob, as the
    // font created below does on the face.
    hb_blob_destroy(blob);
    font->upem_ = static_cast<int>(hb_face_get_upem(face));
    if (font->upem_ <= 0) font->upem_ = 1000;
    font->hb_ = hb_font_create(face);
    hb_face_destroy(face);
    // With the scale equal to the units per em, shaped positions come out in font units: in a
    // 1000-unit font an advance of 500 is half an em.
    hb_font_set_scale(font->hb_, font->upem_, font->upem_);

    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(font->hb_, &extents)) {
        const double em = font->upem_;
        font->metrics_ = {extents.ascender / em, extents.descender / em, extents.line_gap / em};
    }
    // Extents that give no height, such as 0 and 0, are replaced by the default 0.8 and -0.2 so
    // that lines don't collapse.
    if (!(font->metrics_.ascender > font->metrics_.descender)) font->metrics_ = FontMetrics{};
    return font;
}

bool Font::hasGlyph(char32_t c) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing character" box, so a mapping to it counts as not having the
    // character.
    return hb_font_get_nominal_glyph(hb_, c, &glyph) && glyph != 0;
}

FontSet::FontSet() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FontSet::~FontSet() {
    // Members are destroyed only after this body, which would be too late: FT_Done_FreeType also
    // frees the faces still open, and ~Font would then release them again.
    for (auto& f : fonts_) f.reset();
    if (library_) FT_Done_FreeType(library_);
}

// The source is left with a null library and empty slots, so its destructor frees nothing.
FontSet::FontSet(FontSet&& other) noexcept
    : library_(std::exchange(other.library_, nullptr)), fonts_(std::move(other.fonts_)) {}

FontSet& FontSet::operator=(FontSet&& other) noexcept {
    if (this != &other) {
        for (auto& f : fonts_) f.reset();
        if (library_) FT_Done_FreeType(library_);
        library_ = std::exchange(other.library_, nullptr);
        fonts_ = std::move(other.fonts_);
    }
    return *this;
}

const char* FontSet::family(FontRole role) {
    switch (role) {
        case FontRole::Latin:
            return "Noto Sans";
        case FontRole::Chinese:
            return "Noto Sans CJK SC";
        case FontRole::Japanese:
            return "Noto Sans CJK JP";
        case FontRole::Arabic:
            return "Noto Sans Arabic";
        case FontRole::Fallback:
            return "DejaVu Sans";
    }
    return "";
}

void FontSet::add(FontRole role, const FontFile& file, Log& log) {
    if (!library_) {
        log.error("Text: FreeType did not start; no " + std::string(fontRoleName(role)) + " font");
        return;
    }
    std::string error;
    fonts_[static_cast<int>(role)] = Font::load(library_, file, error);
    if (!fonts_[static_cast<int>(role)])
        log.error("Text: " + std::string(fontRoleName(role)) + " font: " + error);
}

FontSet FontSet::fromFiles(const std::array<FontFile, kFontRoleCount>& files, Log& log) {
    FontSet set;
    for (int r = 0; r < kFontRoleCount; ++r)
        if (!files[r].path.empty()) set.add(static_cast<FontRole>(r), files[r], log);
    return set;
}

const Font* FontSet::font(FontRole role) const {
    const int r = static_cast<int>(role);
    // A role cast from an out-of-range number gives null, just as an empty slot does.
    return r >= 0 && r < kFontRoleCount ? fonts_[r].get() : nullptr;
}

bool FontSet::empty() const {
    for (const auto& f : fonts_)
        if (f) return false;
    return true;
}

}  // namespace kerbside
