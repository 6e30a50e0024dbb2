/*
 * Stores the objects of a ground in a sorted list that is also their drawing order. add() makes
 * room, asks insertion_index() for the place and shifts the rest up; vehicles are placed by
 * direction, trees by depth, the others by the priority table. A single object lives in the
 * pointer itself, so a capacity of 0 or 1 means that there is no array, and slots() hides the
 * difference. calc_bild(), laden_abschliessen() and check_season() walk a snapshot, since the
 * objects they call may change the list.
 */
#include "map/dingliste.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/utils/freelist.h"
#include "foundation/utils/log.h"
#include "map/boden/wege/weg.h"
#include "map/dings/leitung.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/umgebung.h"

namespace {

using typ = ding_t::typ;

constexpr unsigned GROWTH = 4;
constexpr unsigned LARGEST_POOLED_ARRAY = 16;
// Must fit the uint8_t capacity. grow() stops at MAX_OBJECTS, so only a direct call of
// set_capacity() can reach this limit.
constexpr unsigned LARGEST_CAPACITY = 254;

constexpr uint8_t WAY_PRIORITY = 0;
constexpr uint8_t TREE_PRIORITY = 50;
constexpr uint8_t VEHICLE_PRIORITY = 100;

/// By type id. What has the lower number stands lower in a list and is drawn earlier.
constexpr std::array<uint8_t, 256> PRIORITIES = [] {
    std::array<uint8_t, 256> table{};
    // A type that is not assigned below keeps 255 and sorts behind even the cursor.
    table.fill(255);
    const auto assign = [&table](uint8_t priority, std::initializer_list<typ> types) {
        for (const typ type : types) {
            table[static_cast<uint8_t>(type)] = priority;
        }
    };
    using enum ding_t::typ;
    assign(WAY_PRIORITY, {WAY});
    assign(1, {RAIL_DEPOT, ROAD_DEPOT, SHIP_DEPOT, AIR_DEPOT, MONORAIL_DEPOT, TRAM_DEPOT, MAGLEV_DEPOT,
               NARROWGAUGE_DEPOT, CROSSING, GROUND_OBJECT});
    assign(2, {BRIDGE, TUNNEL});
    assign(3, {OLD_BUILDING, BUILDING, FIELD});
    assign(4, {POWER_FEEDER, POWER_CONSUMER});
    assign(5, {SMOKE_EMITTER});
    assign(6, {SIGNAL, SIGN, PILLAR});
    assign(7, {WAY_OBJECT});
    assign(9, {LABEL});
    assign(TREE_PRIORITY, {TREE});
    assign(VEHICLE_PRIORITY, {PEDESTRIAN, CITY_CAR, ROAD_VEHICLE, RAIL_VEHICLE, MONORAIL_VEHICLE, MAGLEV_VEHICLE,
                              NARROWGAUGE_VEHICLE, SHIP});
    assign(101, {AIRCRAFT, MOVING_OBJECT});
    assign(150, {POWER_LINE});
    assign(200, {OLD_CLOUD, SMOKE, ASYNC_SMOKE});
    assign(254, {CURSOR});
    return table;
}();

uint8_t priority_of(const ding_t& object) {
    return PRIORITIES[static_cast<uint8_t>(object.get_typ())];
}

ding_t** allocate_array(unsigned size) {
    KRV_ASSERT(size > 1);
    const size_t bytes = size * sizeof(ding_t*);
    return static_cast<ding_t**>(size <= LARGEST_POOLED_ARRAY ? freelist_t::gimme_node(bytes) : xmalloc(bytes));
}

// `size` must be the capacity the array was allocated with, as it selects between the free list
// and the heap.
void release_array(ding_t** array, unsigned size) {
    if (size <= LARGEST_POOLED_ARRAY) {
        freelist_t::return_node(size * sizeof(ding_t*), array);
    } else {
        std::free(array);
    }
}

waytype_t waytype_of(const ding_t& way) {
    return static_cast<const weg_t&>(way).get_waytype();
}

ribi_t direction_of(const ding_t& vehicle) {
    return static_cast<const vehikel_basis_t&>(vehicle).get_direction();
}

/// Where among the vehicles of a ground another one goes: before the first whose direction passes a test.
struct vehicle_place_t {
    enum { FIRST, LAST, BEFORE_ANY_OF, BEFORE_NONE_OF } rule;
    ribi_t directions = RIBI_NONE;
};

/// The lane that is further from the viewer is drawn first, and within a lane the vehicle that is further away.
vehicle_place_t place_on_road(ribi_t direction, bool drive_left) {
    // East is masked out, so north-east counts as northbound and south-east as southbound;
    // eastbound is what has no other direction. West, north-west and south-west match none of the
    // three.
    const bool is_eastbound = (direction & ~RIBI_EAST) == 0;
    const bool is_northbound = (direction & ~RIBI_EAST) == RIBI_NORTH;
    const bool is_southbound = (direction & ~RIBI_EAST) == RIBI_SOUTH;
    if (drive_left) {
        if (is_northbound || is_southbound) {
            return {vehicle_place_t::BEFORE_ANY_OF, RIBI_SOUTH_WEST};
        }
        return {is_eastbound ? vehicle_place_t::FIRST : vehicle_place_t::LAST};
    }
    if (is_northbound || is_southbound) {
        return {is_southbound ? vehicle_place_t::FIRST : vehicle_place_t::LAST};
    }
    // Say the list holds one vehicle heading south, then one heading north. A new one heading east
    // goes before the first with a north or east part, one heading west before the first with
    // neither a south nor a west part. Both land between the two.
    return is_eastbound ? vehicle_place_t{vehicle_place_t::BEFORE_ANY_OF, RIBI_NORTH_EAST}
                        : vehicle_place_t{vehicle_place_t::BEFORE_NONE_OF, RIBI_SOUTH_WEST};
}

vehicle_place_t place_off_road(ribi_t direction) {
    return {(direction & ~RIBI_SOUTH_EAST) == 0 ? vehicle_place_t::FIRST : vehicle_place_t::LAST};
}

} // namespace

dingliste_t::~dingliste_t() {
    set_capacity(0);
}

void dingliste_t::set_capacity(unsigned new_capacity) {
    new_capacity = std::min(new_capacity, LARGEST_CAPACITY);
    if (new_capacity == 0) {
        // Drops the pointers without deleting the objects; the destructor frees its array this
        // way.
        top = 0;
    }
    KRV_ASSERT(top <= new_capacity);

    // Carries a lone object over when an array shrinks into the pointer. slots() chooses by
    // `capacity`, so both members keep their old values until everything is copied and the old
    // array is released.
    decltype(obj) storage{top > 0 ? slots()[0] : nullptr};
    if (new_capacity > 1) {
        storage.some = allocate_array(new_capacity);
        std::fill(std::copy_n(slots(), top, storage.some), storage.some + new_capacity, nullptr);
    }
    if (capacity > 1) {
        release_array(obj.some, capacity);
    }
    obj = storage;
    capacity = static_cast<uint8_t>(new_capacity);
}

bool dingliste_t::grow() {
    if (capacity >= MAX_OBJECTS) {
        return false;
    }
    // The steps are 1, 4, 8, 12 and so on: from 1, (1 + 4) / 4 * 4 gives 4. The last step is 240,
    // where the check above refuses.
    set_capacity(capacity == 0 ? 1 : (capacity + GROWTH) / GROWTH * GROWTH);
    return true;
}

bool dingliste_t::add(ding_t* object) {
    if (top == capacity && !grow()) {
        return false;
    }
    ding_t** const objects = slots();
    // insertion_index() reads the first object without a test, so an empty list must not reach it.
    const unsigned index = top == 0 ? 0 : insertion_index(*object);
    std::copy_backward(objects + index, objects + top, objects + top + 1);
    objects[index] = object;
    ++top;
    return true;
}

unsigned dingliste_t::insertion_index(const ding_t& object) const {
    ding_t* const* const objects = slots();
    const uint8_t priority = priority_of(object);
    if (priority == VEHICLE_PRIORITY) {
        return vehicle_index(object);
    }
    if (priority == WAY_PRIORITY) {
        // A second way goes behind the first if its waytype is greater, otherwise in front. The
        // order matters to vehicle_index(), which looks at the first object to recognise a road.
        return objects[0]->is_way() && waytype_of(object) > waytype_of(*objects[0]) ? 1 : 0;
    }

    unsigned index = 0;
    // The strict comparison puts a new object ahead of those with equal priority: a building (3)
    // added to a way (0), a bridge (2) and a building (3) gets index 2.
    while (index < top && priority_of(*objects[index]) < priority) {
        ++index;
    }
    if (priority == TREE_PRIORITY) {
        const auto depth = [](const ding_t& tree) { return tree.get_xoff() + tree.get_yoff(); };
        // A tree goes behind those of equal depth. Between trees of depth 3 and 7, one of depth 5
        // takes the middle place.
        while (index < top && objects[index]->get_typ() == typ::TREE && depth(*objects[index]) <= depth(object)) {
            ++index;
        }
    }
    return index;
}

unsigned dingliste_t::vehicle_index(const ding_t& vehicle) const {
    ding_t* const* const objects = slots();
    unsigned first = 0;
    // Narrows the list to the stretch from the first to the last moving object. Others may stand
    // within it, which is why the search below tests is_moving() again.
    while (first < top && !objects[first]->is_moving()) {
        ++first;
    }
    unsigned end = top;
    while (end > first && !objects[end - 1]->is_moving()) {
        --end;
    }

    const bool is_road = objects[0]->is_way() && waytype_of(*objects[0]) == waytype_t::ROAD;
    const ribi_t direction = direction_of(vehicle);
    const vehicle_place_t place =
        is_road ? place_on_road(direction, umgebung_t::drive_left) : place_off_road(direction);
    if (place.rule == vehicle_place_t::FIRST) {
        return first;
    }
    if (place.rule != vehicle_place_t::LAST) {
        const bool wanted = place.rule == vehicle_place_t::BEFORE_ANY_OF;
        for (unsigned index = first; index < end; ++index) {
            const ding_t& other = *objects[index];
            if (other.is_moving() && ((direction_of(other) & place.directions) != 0) == wanted) {
                return index;
            }
        }
    }
    return end;
}

bool dingliste_t::remove(const ding_t* object) {
    ding_t** const end = slots() + top;
    ding_t** const found = std::find(slots(), end, object);
    if (found == end) {
        return false;
    }
    std::copy(found + 1, end, found);
    remove_last();
    return true;
}

ding_t* dingliste_t::remove_last() {
    if (top == 0) {
        return nullptr;
    }
    ding_t* const object = std::exchange(slots()[--top], nullptr);
    if (capacity == 1) {
        capacity = 0;
    }
    return object;
}

bool dingliste_t::contains(const ding_t* object) const {
    return std::ranges::find(get_objects(), object) != get_objects().end();
}

ding_t* dingliste_t::find_type(typ type, unsigned start) const {
    // Capacity decides, not the count: a single object left in an array still obeys `start`.
    for (unsigned index = capacity == 1 ? 0 : start; index < top; ++index) {
        if (slots()[index]->get_typ() == type) {
            return slots()[index];
        }
    }
    return nullptr;
}

ding_t* dingliste_t::find_vehicle() const {
    for (ding_t* object : get_objects()) {
        const typ type = object->get_typ();
        if (capacity == 1 ? type == typ::SHIP || type == typ::AIRCRAFT : is_player_vehicle_type(type)) {
            return object;
        }
    }
    return nullptr;
}

leitung_t* dingliste_t::find_power_line() const {
    for (ding_t* object : get_objects()) {
        if (leitung_t* line = ding_cast<leitung_t>(object)) {
            return line;
        }
    }
    return nullptr;
}

const char* dingliste_t::check_removable(unsigned start, const spieler_t* player) const {
    for (unsigned index = start; index < top; ++index) {
        if (const char* refusal = slots()[index]->is_removable(player)) {
            return refusal;
        }
    }
    return nullptr;
}

bool dingliste_t::delete_all(spieler_t* player, unsigned start) {
    if (top <= start) {
        return false;
    }
    while (top > start) {
        ding_t* const object = slots()[top - 1];
        if (is_player_vehicle_type(object->get_typ())) {
            // A ship or an aircraft that is passing by. It belongs to its convoy and shows up again on its next tile.
            static_cast<vehikel_basis_t*>(object)->verlasse_feld();
            // Searches by pointer instead of taking the last slot, so nothing else is lost if the
            // call above has already changed the list.
            remove(object);
            continue;
        }
        // Unlinked before cleanup(), so that the object is no longer found in the list while it
        // cleans up.
        remove_last();
        object->cleanup(player);
        object->set_flag(ding_t::NOT_ON_MAP);
        delete object;
    }
    // Only an array too large for the free list is given up, once at most four objects are left. A
    // single one moves into the pointer, and none at all leaves capacity 0.
    if (capacity > LARGEST_POOLED_ARRAY && top <= GROWTH) {
        set_capacity(top);
    }
    return true;
}

/// Visits the objects that are in the list at the start and still there at their turn: a visit may add objects, such
/// as a seedling or a missing way, or delete the visited one.
template <class Visitor>
void dingliste_t::visit_present_objects(Visitor visit) {
    std::array<ding_t*, LARGEST_CAPACITY> snapshot;
    const unsigned count = top;
    std::copy_n(slots(), count, snapshot.begin());
    for (unsigned index = 0; index < count; ++index) {
        // The same index is the quick case; the search finds an object whose place has shifted.
        // Pointers are compared before one is followed, so an object that has left the list is
        // skipped.
        if (object_at(index) == snapshot[index] || contains(snapshot[index])) {
            visit(*snapshot[index]);
        }
    }
}

void dingliste_t::calc_bild() {
    visit_present_objects([](ding_t& object) { object.calc_bild(); });
}

void dingliste_t::laden_abschliessen() {
    visit_present_objects([](ding_t& object) { object.laden_abschliessen(); });
    // Only now, because a signal's image depends on the wire that comes after it.
    calc_bild();
}

void dingliste_t::check_season(int32_t month) {
    std::array<ding_t*, LARGEST_CAPACITY> expired;
    unsigned count = 0;
    // The visit only notes the objects whose check fails; they are unlinked and deleted after all
    // have had their turn.
    visit_present_objects([&](ding_t& object) {
        if (!object.check_season(month)) {
            expired[count++] = &object;
        }
    });
    for (ding_t* object : std::span(expired.data(), count)) {
        remove(object);
        object->set_flag(ding_t::NOT_ON_MAP);
        delete object;
    }
}

void dingliste_t::rotate90() {
    // Runs over the live list without a snapshot, so an object must not add or remove others here
    // while it turns.
    for (ding_t* object : get_objects()) {
        object->rotate90();
    }
}

void dingliste_t::display(unsigned start, int xpos, int ypos, bool is_global) const {
    if (capacity == 1 && start > 0) {
        return;
    }
    ding_t* const* const objects = slots();
    for (unsigned index = start; index < top; ++index) {
        objects[index]->display(xpos, ypos);
    }
    // The second pass goes from the top down and covers all objects, even those below `start`. The
    // unsigned index is tested before it is decremented: with three objects it takes 2, 1 and 0.
    for (unsigned index = top; index-- > 0;) {
        objects[index]->draw_after(xpos, ypos, is_global);
        // What a window has drawn is still to be redrawn in the main view.
        if (is_global) {
            objects[index]->clear_flag(ding_t::DIRTY);
        }
    }
}
