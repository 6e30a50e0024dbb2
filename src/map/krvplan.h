#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "foundation/handles.h"
#include "map/boden/grund.h"

/// One square of the world's map. It owns its grounds, the surface first and the others by rising height, and knows
/// the halts that reach it. Most squares have one ground and no halt, and are then nothing but that ground's pointer.
class planquadrat_t {
public:
    planquadrat_t() = default;
    planquadrat_t(planquadrat_t&& other) noexcept : data(std::exchange(other.data, nullptr)) {}
    planquadrat_t& operator=(planquadrat_t&& other) noexcept {
        std::swap(data, other.data);
        return *this;
    }
    ~planquadrat_t();

    /// Valid until the square's grounds or halts change.
    std::span<grund_t* const> get_grounds() const {
        if (const details_t* details = get_details()) {
            return details->grounds;
        }
        return {&data, data ? 1u : 0u};
    }
    uint8_t get_ground_count() const { return static_cast<uint8_t>(get_grounds().size()); }
    grund_t* get_ground_at_index(unsigned index) const {
        const auto grounds = get_grounds();
        return index < grounds.size() ? grounds[index] : nullptr;
    }
    grund_t* get_karten_boden() const { return get_details() ? get_ground_at_index(0) : data; }
    grund_t* get_ground_at_height(int z) const {
        for (grund_t* ground : get_grounds()) {
            if (ground->get_height() == z) {
                return ground;
            }
        }
        return nullptr;
    }
    grund_t* get_ground_of_object(const ding_t* object) const;

    /// Installs the surface ground, replacing the old one, and recalculates its images.
    void set_karten_boden(grund_t* bd);
    /// Adds a ground above or below the surface, and answers the ground at its height: `bd`, or the one that was there
    /// already, in which case `bd` is not taken and stays the caller's.
    grund_t* add_ground(grund_t* bd);
    /// Takes a ground other than the surface out of the square without deleting it.
    bool remove_ground(grund_t* bd);
    /// `neu` takes the place, the text and the objects of `alt`, which is deleted.
    void replace_ground(grund_t* alt, grund_t* neu);

    /// Both clear the surface, and exchange its ground when the water level asks for it.
    void make_land(karte_t* welt);
    void make_water(karte_t* welt);

    void check_season(int32_t month);

    /// The halt that owns the square.
    halthandle_t get_halt() const { return get_details() ? get_details()->halt : halthandle_t(); }
    void set_halt(halthandle_t halt);

    /// The halts whose catchment covers the square: those that serve passengers or mail first, nearest first.
    std::span<const halthandle_t> get_haltlist() const {
        return get_details() ? std::span<const halthandle_t>(get_details()->halt_list)
                             : std::span<const halthandle_t>();
    }
    uint8_t get_haltlist_count() const { return static_cast<uint8_t>(get_haltlist().size()); }
    bool is_in_haltlist(halthandle_t halt) const;
    void add_to_haltlist(halthandle_t halt);
    /// Does nothing while a tile of the halt still covers the square.
    void remove_from_haltlist(karte_t* welt, halthandle_t halt);

    void display_ground(int xpos, int ypos) const;
    /// Draws the surface's objects, then the other grounds with heights from `hmin` to `hmax`.
    void display_objects(int xpos, int ypos, int raster_width, bool is_global, int hmin, int hmax) const;
    void display_overlay(int xpos, int ypos) const;

    void rdwr(loadsave_t& file, karte_t* welt, koord pos);

private:
    struct details_t {
        std::vector<grund_t*> grounds;
        std::vector<halthandle_t> halt_list;
        halthandle_t halt;
    };

    /// Set in `data` when it points to a details_t.
    static constexpr uintptr_t DETAILS_TAG = 1;

    details_t* get_details() const {
        const auto bits = reinterpret_cast<uintptr_t>(data);
        return bits & DETAILS_TAG ? reinterpret_cast<details_t*>(bits - DETAILS_TAG) : nullptr;
    }
    details_t& need_details();
    void drop_unneeded_details();
    void set_only_ground(grund_t* ground);

    void convert_surface(karte_t* welt, bool to_water);
    void display_coverage(int xpos, int ypos) const;
    void load(loadsave_t& file, karte_t* welt, koord pos);

    grund_t* data = nullptr;
};

static_assert(sizeof(planquadrat_t) == sizeof(void*), "a map has millions of squares");
