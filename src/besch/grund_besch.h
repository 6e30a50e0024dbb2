#pragma once

#include "besch/bildliste2d_besch.h"
#include "foundation/dataobj/ribi.h"

#include <array>
#include <span>

class karte_t;

/// A table of landscape images. The class also keeps the grounds that are needed by name, and the textured images of
/// every climate and slope, which are computed anew for each world.
class grund_besch_t final : public image_table_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::GROUND;
    static constexpr const char* TYPE_NAME = "class grund_besch_t";
    /// Heights above the water level that have a climate of their own; everything higher is arctic.
    static constexpr size_t CLIMATE_HEIGHTS = 32;

    static inline const grund_besch_t* climate_texture = nullptr;
    static inline const grund_besch_t* light_texture = nullptr;
    static inline const grund_besch_t* shore_trans = nullptr;
    static inline const grund_besch_t* slope_trans = nullptr;
    static inline const grund_besch_t* basement = nullptr;
    static inline const grund_besch_t* slopes = nullptr;
    static inline const grund_besch_t* fence = nullptr;
    static inline const grund_besch_t* marker = nullptr;
    static inline const grund_besch_t* borders = nullptr;
    static inline const grund_besch_t* water = nullptr;
    /// "Outside": what is shown beyond the edge of the map.
    static inline const grund_besch_t* ausserhalb = nullptr;

    /// At least 1.
    static inline uint16_t water_animation_stages = 1;

    grund_besch_t() : image_table_besch_t(KIND) {}

    const bild_besch_t* get_bild_ptr(size_t row) const { return get_bild(row, 0); }
    image_id_t get_image_nr(size_t row) const { return get_image_2d(row, 0); }

    static bool register_besch(const grund_besch_t* ground);
    static bool alles_geladen();

    /// A translation key; null beyond the last climate.
    static const char* get_climate_name(int climate);

    /// Fills `climate_of_height` from the world's climate borders and computes the ground images for it.
    static void calc_textures(karte_t* welt, std::span<climate_t, CLIMATE_HEIGHTS> climate_of_height);
    static image_id_t get_ground_image(int height, slope_t slope);
    /// The first computed image.
    static image_id_t get_image_offset() { return image_offset; }

    /// The row of the wall image between two grounds whose shared corners differ in height by `a` and `b`.
    static uint8_t slope_pair_index(int8_t a, int8_t b);

private:
    static uint8_t get_band(int height_above_water);

    static inline const karte_t* world = nullptr;
    static inline image_id_t image_offset = NO_IMAGE;
    /// A band is a run of heights with one climate. The last band is always snow.
    static inline std::array<uint8_t, CLIMATE_HEIGHTS> band_of_height{};
    static inline uint8_t last_band = 0;
};
