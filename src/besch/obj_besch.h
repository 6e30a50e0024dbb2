#pragma once

#include "foundation/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class bild_besch_t;
class skin_besch_t;
class werkzeug_t;

/// Which class a description record has. Lets a parent check a child's type without run-time type information.
enum class besch_kind_t : uint8_t {
    ROOT,
    TEXT,
    XREF,
    IMAGE,
    IMAGE_LIST,
    IMAGE_LIST_2D,
    SOUND,
    SKIN,
    GOOD,
    GROUND,
    GROUND_OBJECT,
    WAY,
    WAY_OBJECT,
    CROSSING,
    BRIDGE,
    TUNNEL,
    BUILDING,
    TILE,
    FACTORY,
    FACTORY_SUPPLIER,
    FACTORY_PRODUCT,
    FACTORY_SMOKE,
    FACTORY_FIELD,
    VEHICLE,
    SIGN,
    CITY_CAR,
    PEDESTRIAN,
    TREE,
};

/// One node of a pak file in memory: its own fields and a slot for each child node.
/// The pak loader owns every record for the whole run, overlaid ones included: registries only point at them.
class obj_besch_t {
public:
    explicit obj_besch_t(besch_kind_t kind) : kind(kind) {}
    obj_besch_t(const obj_besch_t&) = delete;
    obj_besch_t& operator=(const obj_besch_t&) = delete;
    virtual ~obj_besch_t() = default;

    size_t get_child_count() const { return children.size(); }

    /// Null when the slot is absent, empty or holds something else, so a malformed pak cannot cause a stray read.
    template <class T>
    const T* get_child(size_t index) const {
        return child_as<T>(index);
    }

protected:
    template <class T>
    T* child_as(size_t index) const {
        obj_besch_t* const child = index < children.size() ? children[index] : nullptr;
        return child != nullptr && child->kind == T::KIND ? static_cast<T*>(child) : nullptr;
    }

    /// The characters of a text child, or `fallback` when there is none.
    const char* get_text_child(size_t index, const char* fallback) const;

    /// Entry `entry` of the image list in child `index`; no image when the list or the entry is missing.
    image_id_t get_listed_image(size_t index, size_t entry) const;
    const bild_besch_t* get_listed_bild(size_t index, size_t entry) const;
    uint16_t get_list_length(size_t index) const;

    /// The winter list's entry when it is wanted and exists, else the summer list's.
    image_id_t get_seasonal_image(size_t summer_index, size_t winter_index, size_t entry, bool winter) const;

private:
    friend class obj_reader_t;

    std::vector<obj_besch_t*> children;
    besch_kind_t kind;
};

/// A record whose first two children are its name (a translation key) and its author's text.
class named_besch_t : public obj_besch_t {
public:
    using obj_besch_t::obj_besch_t;

    /// Never null.
    const char* get_name() const { return get_text_child(0, ""); }
    /// Null when the pak names nobody.
    const char* get_author() const { return get_text_child(1, nullptr); }
};

/// When something can be had. Dates count months since year 0; a month of 0 stands for "no timeline".
class lifetime_t {
public:
    static constexpr uint16_t DEFAULT_INTRO_DATE = 1900 * 12;
    static constexpr uint16_t DEFAULT_RETIRE_DATE = 2999 * 12;

    uint16_t get_intro_date() const { return intro_date; }
    uint16_t get_retire_date() const { return retire_date; }

    bool is_future(uint32_t month) const { return month != 0 && month < intro_date; }
    bool is_retired(uint32_t month) const { return month != 0 && month >= retire_date; }
    bool is_available(uint32_t month) const { return !is_future(month) && !is_retired(month); }

protected:
    uint16_t intro_date = DEFAULT_INTRO_DATE;
    uint16_t retire_date = DEFAULT_RETIRE_DATE;
};

/// A description that a player builds with a tool of its own. The tool belongs to the tool list.
class buildable_besch_t : public named_besch_t, public lifetime_t {
public:
    using named_besch_t::named_besch_t;

    /// The skin with the tool's map cursor and menu icon; may be null.
    virtual const skin_besch_t* get_cursor_skin() const = 0;
    image_id_t get_cursor_image() const;
    image_id_t get_icon_image() const;

    werkzeug_t* get_tool() const { return tool; }
    void set_tool(werkzeug_t* new_tool) { tool = new_tool; }

private:
    werkzeug_t* tool = nullptr;
};

/// What ways, bridges, tunnels and way objects have in common. Money is in hundredths, speeds in km/h.
class infrastructure_besch_t : public buildable_besch_t {
public:
    using buildable_besch_t::buildable_besch_t;

    int32_t get_price() const { return price; }
    int32_t get_maintenance() const { return maintenance; }
    int32_t get_topspeed() const { return topspeed; }
    waytype_t get_waytype() const { return waytype; }

protected:
    int32_t price = 0;
    int32_t maintenance = 0;
    int32_t topspeed = 0;
    waytype_t waytype{};
};

/// The climates in which something may stand: bit c allows climate c.
class climate_bound_t {
public:
    climate_bits_t get_allowed_climates() const { return allowed_climates; }
    bool is_allowed_climate(climate_t climate) const {
        return ((allowed_climates >> static_cast<unsigned>(climate)) & 1) != 0;
    }

protected:
    climate_bits_t allowed_climates = 0;
};
