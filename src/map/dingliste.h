#pragma once

#include <cstdint>
#include <span>

#include "map/ding_cast.h"
#include "map/krvdings.h"

/// The objects of one ground in drawing order: ways first, then by the priority of their type.
/// A lone object is held without an array. The list deletes objects only when it is asked to.
class dingliste_t {
public:
    static constexpr uint8_t MAX_OBJECTS = 240;

    dingliste_t() {}
    dingliste_t(const dingliste_t&) = delete;
    dingliste_t& operator=(const dingliste_t&) = delete;
    ~dingliste_t();

    uint8_t get_top() const { return top; }
    uint8_t get_capacity() const { return capacity; }
    /// Valid until the next object is added or removed.
    std::span<ding_t* const> get_objects() const { return {slots(), top}; }
    ding_t* object_at(unsigned index) const { return index < top ? slots()[index] : nullptr; }

    /// Inserts by priority. False when the list is full; the caller then keeps the object.
    bool add(ding_t* object);
    bool remove(const ding_t* object);
    ding_t* remove_last();
    bool contains(const ding_t* object) const;

    /// A lone object is compared whatever the start index.
    ding_t* find_type(ding_t::typ type, unsigned start = 0) const;
    /// The first player vehicle; a lone one counts only when it needs no way.
    ding_t* find_vehicle() const;
    /// The first power line, feeder or consumer.
    leitung_t* find_power_line() const;

    /// The first refusal of the objects from `start` on, or null.
    const char* check_removable(unsigned start, const spieler_t* player) const;
    /// Cleans up and deletes the objects from `start` on; false when there were none.
    bool delete_all(spieler_t* player, unsigned start);

    void calc_bild();
    /// Finishes every loaded object and recalculates its images.
    void laden_abschliessen();
    void check_season(int32_t month);
    void rotate90();
    void display(unsigned start, int xpos, int ypos, bool is_global) const;
    void rdwr(karte_t* welt, loadsave_t& file, koord3d pos);

    void set_capacity(unsigned new_capacity);

private:
    ding_t* const* slots() const { return capacity > 1 ? obj.some : &obj.one; }
    ding_t** slots() { return capacity > 1 ? obj.some : &obj.one; }

    bool grow();
    unsigned insertion_index(const ding_t& object) const;
    unsigned vehicle_index(const ding_t& vehicle) const;
    template <class Visitor>
    void visit_present_objects(Visitor visit);
    void save(loadsave_t& file, koord3d pos);
    void load(karte_t* welt, loadsave_t& file, koord3d pos);

    union {
        ding_t* one;
        ding_t** some;
    } obj{nullptr};
    uint8_t capacity = 0;
    uint8_t top = 0;
};
