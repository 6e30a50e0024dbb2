/*
 * Runs the private cars, which follow no route and plan two tiles ahead: next_pos is the tile to
 * enter, pos_after_next the one chosen beyond it. sync_step drives a moving car and lets a
 * standing one wait and look again. hop_allowed must have settled pos_after_next before hop_tile
 * makes the move, and an invalid pos_after_next means that the choice is still open. New cars draw
 * their description from the usable part of the registry, which build_timeline_list fills.
 */
#include "transport/vehicle/stadtauto.h"

#include "besch/roadsign_besch.h"
#include "besch/stadtauto_besch.h"
#include "besch/vehikel_besch.h"
#include "besch/vehikelbauer.h"
#include "display/colors.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/random.h"
#include "foundation/utils/text_buffer.h"
#include "foundation/version.h"
#include "map/boden/grund.h"
#include "map/dings/roadsign.h"
#include "transport/krvconvoi.h"
#include "transport/vehicle/automobil.h"
#include "transport/vehicle/road_user_registry.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

/// A standing car looks at the road again this often.
constexpr uint32_t RETRY_MS = 128;
/// Cars leave room on a tile for the players' vehicles.
constexpr unsigned MAX_OBJECTS_ON_TILE = 200;
// The car's own share of the distance to gain when overtaking; can_overtake adds it to the length
// of the other vehicle.
constexpr int CAR_LENGTH_STEPS = 160;
/// A car reaches its top speed within this many tiles.
constexpr int ACCELERATION_TILES = 4;

road_user_registry_t<stadtauto_besch_t> registry;

// Both speeds are compared as the descriptions store them. No sign keeps nobody out.
bool keeps_out(const roadsign_t* sign, const stadtauto_besch_t& car) {
    return sign && (sign->get_besch()->get_min_speed() > car.get_speed() || sign->get_besch()->bans_city_cars());
}

/// A car has no route: it can only count on the road ahead as long as that does not branch.
class unbranched_road_t final : public road_ahead_t {
public:
    unbranched_road_t(const stadtauto_t& car, ribi_t first_step)
        : besch(*car.get_besch()), ground(car.get_ground()), heading(car.get_direction()), step(first_step) {}

    std::optional<tile_t> next_tile() override {
        // The first call yields the car's own tile and does not move on.
        if (!std::exchange(is_at_start, false)) {
            // A step with several directions marks a junction and one with none a dead end; both
            // end the road. As ground then stays null, further calls give nothing either.
            ground = ground && ribi_is_single(step) ? ground->get_neighbour(waytype_t::ROAD, koord_from_ribi(step))
                                                    : nullptr;
            if (!ground) {
                return std::nullopt;
            }
            const ribi_t entry = step;
            // Entering northwards a tile that joins south and east removes south and leaves east
            // as the next step, with north-east as the heading. On a junction several directions
            // remain, so that tile is still returned and the call after it stops.
            step = ground->get_way_ribi(waytype_t::ROAD) & ~ribi_backward[entry];
            heading = entry | step;
        }
        return tile_t{ground, heading};
    }

    bool permits_overtaking(const grund_t& tile, const weg_t& road) const override {
        const roadsign_t* sign = road.get_ribi_maske() == RIBI_NONE ? find_road_sign(tile, road) : nullptr;
        // Traffic lights rule out overtaking. So does a limit below the car's top speed, because
        // can_overtake reckons its gain with that top speed.
        return !keeps_out(sign, besch) && !(sign && sign->get_besch()->is_traffic_light()) &&
               besch.get_speed() <= kmh_to_speed(road.get_max_speed());
    }

private:
    const stadtauto_besch_t& besch;
    const grund_t* ground;
    ribi_t heading;
    ribi_t step;
    bool is_at_start = true;
};

} // namespace

// ---- The registry

bool stadtauto_besch_t::register_besch(const stadtauto_besch_t* besch) {
    registry.add(besch, "stadtauto_besch_t::register_besch()");
    // Under left-hand traffic the images are moved once, on registration, so drive_left must be
    // settled before descriptions are registered. Otherwise the loop does not run at all.
    for (uint8_t dir = 0; umgebung_t::drive_left && dir < vehikel_besch_t::DIRECTION_COUNT; ++dir) {
        vehikelbauer_t::shift_to_left_lane(besch->get_image_nr(dir), dir);
    }
    return true;
}

void stadtauto_t::build_timeline_list(karte_t* welt) {
    std::vector<const stadtauto_besch_t*> cars = registry.get_all_by_name();
    std::erase_if(cars, [welt](const auto* car) { return !car->is_available(welt->get_timeline_month()); });
    // The list arrives ordered by name and the sort is stable, so cars with equal date and speed
    // stay in name order. The order thus does not depend on the order of loading.
    std::ranges::stable_sort(cars, {},
                             [](const auto* car) { return std::pair(car->get_intro_date(), car->get_speed()); });
    registry.set_usable(cars);
}

bool stadtauto_t::list_empty() {
    return !registry.has_usable();
}

// ---- Life and death

stadtauto_t* stadtauto_t::create_on(karte_t* welt, grund_t& ground) {
    if (list_empty() || ground.is_full()) {
        return nullptr;
    }
    auto* car = new stadtauto_t(welt, ground.get_pos());
    ground.add_object(car);
    welt->register_sync_object(car);
    return car;
}

stadtauto_t::stadtauto_t(karte_t* welt, koord3d pos) : verkehrsteilnehmer_t(welt, pos), besch(registry.pick_random()) {
    // The product is formed in 64 bits and then limited to the range of lifetime, so a long life
    // with long months cannot wrap to a negative value.
    const int64_t life = int64_t{welt->get_settings().default_citycar_life} * welt->get_month_length_ticks();
    lifetime = static_cast<int32_t>(std::clamp<int64_t>(life, 0, INT32_MAX));
    calc_bild();
    welt->add_city_cars(1);
}

stadtauto_t::stadtauto_t(karte_t* welt, loadsave_t& file) : verkehrsteilnehmer_t(welt) {
    rdwr(file);
    // A car without a description gets no sync steps, which would read it for speed and signs.
    if (besch) {
        welt->register_sync_object(this);
    }
}

stadtauto_t::~stadtauto_t() {
    welt->add_city_cars(-1);
}

bool stadtauto_t::sync_step(uint32_t delta_ms) {
    if (!grow_older(delta_ms)) {
        return false;
    }
    if (current_speed > 0) {
        drive(current_speed * delta_ms);
    } else {
        wait_for_free_road(delta_ms);
    }
    return true;
}

void stadtauto_t::wait_for_free_road(uint32_t delta_ms) {
    // Distance left over from driving is dropped, so a car does not jump forward when it starts
    // again.
    drive_remainder = 0;
    const uint32_t before = std::exchange(standing_time, standing_time + delta_ms);
    // True while both times lie in the same 128 ms slot. Going from 120 to 140 ms changes the slot
    // from 0 to 1, and the car looks again; from 140 to 160 ms it does not.
    if (before / RETRY_MS == standing_time / RETRY_MS) {
        return;
    }
    // Forgets the chosen exit, so that hop_allowed makes a new choice among all exits.
    pos_after_next = koord3d::invalid;
    const uint32_t month = welt->get_month_length_ticks();
    // hop_allowed has to stand first, since it is the retry itself and must run whatever the time.
    // The news is posted only in a step in which the standing time reaches a month and the way is
    // still blocked.
    if (!hop_allowed() && before < month && standing_time >= month) {
        welt->get_news().post_message(message_t::NEWS_WARNING,
                                      translator::translate("To heavy traffic\nresults in traffic jam.\n"),
                                      get_pos().get_2d(), COLOR_ORANGE);
    }
}

// ---- The road ahead

bool stadtauto_t::hop_allowed() {
    const grund_t* next = welt->ground_at(next_pos);
    const weg_t* road = next ? next->get_way(waytype_t::ROAD) : nullptr;
    if (!road) {
        lifetime = 0;
        return false;
    }

    const ribi_t travel_direction = ribi_between(get_pos(), next_pos);
    const roadsign_t* sign = find_road_sign(*next, *road);
    if (sign && sign->shows_red_to(travel_direction)) {
        direction = travel_direction;
        calc_bild();
        // With a speed above zero sync_step keeps driving instead of calling wait_for_free_road,
        // so time spent at a red light is not added to the standing time.
        current_speed = START_SPEED;
        drive_remainder = 0;
        return false;
    }

    // A car that waits for a tile it has chosen keeps its speed, and tries again at its next step.
    const bool may_go =
        pos_after_next.is_valid() ? check_next_tile(*next, *road) : choose_exit(*next, *road, travel_direction);
    if (may_go) {
        standing_time = 0;
        current_speed = std::max(current_speed, START_SPEED);
    }
    return may_go;
}

bool stadtauto_t::choose_exit(const grund_t& next, const weg_t& road, ribi_t travel_direction) {
    // Turning back is left out at first. A northbound car at a crossroads has north, east and west
    // to choose from.
    ribi_t exits = road.get_ribi() & ~ribi_backward[travel_direction];
    const uint32_t first = exits == RIBI_NONE || ribi_is_single(exits) ? 0 : random_below(ribi_nsow.size());
    for (uint32_t i = 0; i < ribi_nsow.size(); ++i) {
        // Starts at a random direction and goes round all four, so each exit is tried once. With
        // first = 2 the order is 2, 3, 0, 1.
        const ribi_t exit = ribi_nsow[(first + i) % ribi_nsow.size()];
        if (!(exits & exit)) {
            continue;
        }
        const grund_t* after = next.get_neighbour(waytype_t::ROAD, koord_from_ribi(exit));
        const weg_t* road_after = after ? after->get_way(waytype_t::ROAD) : nullptr;
        // A dead end is needless while other exits remain, but is accepted as the last one. A road
        // whose single direction equals the exit leads onwards one way and is no dead end.
        const bool is_needless_dead_end =
            road_after && exits != exit && ribi_is_single(road_after->get_ribi()) && road_after->get_ribi() != exit;
        if (!road_after || is_needless_dead_end || keeps_out(find_road_sign(*after, *road_after), *besch)) {
            // Unusable exits are struck out, while exits that are merely occupied stay in the set.
            // That is how the code after the loop tells a blocked road from one without a way on.
            exits &= ~exit;
            continue;
        }
        // Must be set before the check, which reads pos_after_next.
        pos_after_next = after->get_pos();
        if (check_next_tile(next, road)) {
            return true;
        }
    }
    if (exits != RIBI_NONE) {
        // Every way on is taken: the car stops, and chooses anew when it tries again.
        pos_after_next = koord3d::invalid;
        current_speed = 0;
        return false;
    }
    // No exit is usable, so the car plans to turn round on the next tile and come back to this
    // one.
    pos_after_next = get_pos();
    return check_next_tile(next, road);
}

bool stadtauto_t::check_next_tile(const grund_t& next, const weg_t& road) {
    // The crossing comes last, so it is requested only when the tile itself is free.
    const bool is_free = next.get_object_count() <= MAX_OBJECTS_ON_TILE && is_next_tile_free(next, road) &&
                         (!road.is_crossing() || may_enter_crossing(next));
    if (!is_free) {
        cancel_overtaking();
    }
    return is_free;
}

bool stadtauto_t::is_next_tile_free(const grund_t& next, const weg_t& road) {
    if (pos_after_next == get_pos()) {
        const ribi_t back = ribi_between(next_pos, get_pos());
        // For a turn the traffic that matters is what drives back the way the car came, or crosses
        // it.
        return !find_blocking_vehicle(next, nullptr, back, back, back);
    }
    const ribi_t onward = direction_between(get_pos().get_2d(), pos_after_next.get_2d());
    if (!ribi_is_junction(road.get_ribi_unmasked())) {
        vehikel_basis_t* blocker =
            is_overtaking() ? nullptr : find_blocking_vehicle(next, nullptr, direction, onward, onward);
        return !blocker || blocker == this || may_follow_or_overtake(*blocker);
    }
    // Do not drive into a junction whose exit is taken.
    const grund_t* after = welt->ground_at(pos_after_next);
    const ribi_t exit = ribi_between(next_pos, pos_after_next);
    // At a junction both the junction tile and the tile behind it must be clear, and a slower
    // vehicle is neither followed nor overtaken there.
    return after && !find_blocking_vehicle(next, nullptr, direction, onward, exit) &&
           !find_blocking_vehicle(*after, nullptr, onward, exit, exit);
}

bool stadtauto_t::may_follow_or_overtake(vehikel_basis_t& blocker) {
    overtaker_t* other = blocker.overtaker_part();
    if (blocker.is_held_up() || !other) {
        return false;
    }
    if (other->is_overtaking()) {
        return true;
    }
    if (const automobil_t* vehicle = ding_cast<automobil_t>(&blocker)) {
        const convoi_t& ahead = *vehicle->get_convoi();
        return can_overtake(*other, ahead.get_akt_speed(), ahead.get_length() * STEPS_PER_LENGTH_UNIT,
                            get_diagonal_steps());
    }
    const stadtauto_t* car = ding_cast<stadtauto_t>(&blocker);
    // Other road users that have an overtaker part but are no city car are simply followed.
    return !car || can_overtake(*other, car->besch->get_speed(), STEPS_PER_TILE, get_diagonal_steps());
}

bool stadtauto_t::may_enter_crossing(const grund_t& next) {
    // A car already on a crossing must get off it, so it is not held back by what lies ahead.
    if (const grund_t* here = get_ground(); here && here->is_crossing()) {
        return true;
    }
    // A car that stopped in the middle of a row of crossings would hold up the trains.
    const ribi_t heading = ribi_between(get_pos(), next_pos);
    const koord step = koord_from_ribi(heading);
    // Looks at the crossing tiles straight behind the next one. For a single crossing the loop has
    // nothing to do.
    for (const grund_t* ground = next.get_neighbour(waytype_t::ROAD, step); ground && ground->is_crossing();
         ground = ground->get_neighbour(waytype_t::ROAD, step)) {
        if (find_blocking_vehicle(*ground, nullptr, heading, heading, heading)) {
            return false;
        }
    }
    return request_crossing(&next);
}

bool stadtauto_t::can_overtake(overtaker_t& other, int32_t other_speed, int other_steps, int diagonal_length) {
    if (other.get_overtaking_tiles() != 0 || current_speed - other_speed < MIN_OVERTAKING_SPEED_GAIN) {
        return false;
    }
    // The gain is at least the difference tested above, because the higher of top and current
    // speed is used.
    const int32_t gain = std::max<int32_t>(besch->get_speed(), current_speed) - other_speed;
    // At speed 80 with a top speed of 100, passing a vehicle 240 steps long that does 60 takes 80
    // * (240 + 160) / 40 = 800 steps of the car's own way.
    const int64_t needed_steps = int64_t{current_speed} * (other_steps + CAR_LENGTH_STEPS) / gain;
    unbranched_road_t road(*this, ribi_between(get_pos(), next_pos));
    return try_overtaking(other, road, needed_steps, current_speed, diagonal_length);
}

// ---- From tile to tile

void stadtauto_t::hop_tile() {
    const grund_t* next = welt->ground_at(next_pos);
    if (!next) {
        lifetime = 0;
        return;
    }
    verlasse_feld();
    // The directions are worked out from the old position, so this has to precede set_pos. A car
    // that turns round starts again from START_SPEED.
    if (pos_after_next == get_pos()) {
        direction = calc_richtung(next_pos.get_2d(), pos_after_next.get_2d());
        current_speed = START_SPEED;
        steps_per_tile = 0;
    } else {
        direction = calc_richtung(get_pos().get_2d(), pos_after_next.get_2d());
        speed_up();
    }
    set_pos(next_pos);
    calc_bild();
    betrete_feld();
    advance_overtaking();
    enter_crossing(next);
    // The chosen tile becomes the next goal, and the choice beyond it is open again for
    // hop_allowed.
    next_pos = std::exchange(pos_after_next, koord3d::invalid);
}

void stadtauto_t::speed_up() {
    const grund_t* ground = get_ground();
    const weg_t* road = ground ? ground->get_way(waytype_t::ROAD) : nullptr;
    const int32_t top_speed = besch->get_speed();
    const int32_t limit = road ? std::min(top_speed, kmh_to_speed(road->get_max_speed())) : top_speed;
    // Each tile adds a quarter of the top speed: with a top speed of 100, a car goes from 40 to
    // 65, 90 and then 100. A car above the road's limit drops to it at once.
    current_speed = static_cast<uint16_t>(std::min(current_speed + top_speed / ACCELERATION_TILES, limit));
}

void stadtauto_t::betrete_feld() {
    verkehrsteilnehmer_t::betrete_feld();
    const grund_t* ground = get_ground();
    if (weg_t* road = ground ? ground->get_way(waytype_t::ROAD) : nullptr) {
        road->book(1, weg_t::STAT_CONVOYS);
    }
}

// ---- As a map object

void stadtauto_t::calc_bild() {
    image = besch ? besch->get_image_nr(ribi_to_dir[direction]) : NO_IMAGE;
}

void stadtauto_t::pixel_offset(int& x, int& y) const {
    verkehrsteilnehmer_t::pixel_offset(x, y);
    add_lane_offset(*this, x, y);
}

void stadtauto_t::rotate90() {
    verkehrsteilnehmer_t::rotate90();
    // The invalid position is a marker and no place on the map; rotating it could make it look
    // like a chosen tile.
    if (pos_after_next.is_valid()) {
        pos_after_next.rotate90(welt->get_max_y());
    }
}

void stadtauto_t::info_text(text_buffer_t& buffer) const {
    buffer.append(translator::format("%s\nspeed %i\nmax_speed %i\ndx:%i dy:%i",
                                     translator::translate(besch->get_name()), current_speed, besch->get_speed(), dx,
                                     dy));
}

void stadtauto_t::rdwr(loadsave_t& file) {
    const xml_tag_t tag(file, "stadtauto_t");
    const uint32_t version = file.get_version();
    verkehrsteilnehmer_t::rdwr(file);
    // Runs after the base class has loaded its part, because it ends by choosing the image from
    // the direction.
    rdwr_description(file);
    if (version <= save_version(0, 89, 4)) {
        load_old_lifetime(file);
    }
    if (version > save_version(0, 86, 4)) {
        file.rdwr_i32(current_speed);
    }
    if (version > save_version(0, 99, 10)) {
        pos_after_next.rdwr(file);
    }
    rdwr_overtaking(file);
    // Gets a standing car to look at the road at once.
    if (file.is_loading()) {
        // A saved speed of 0 becomes 1, which sends sync_step into driving and not into the retry
        // wait.
        ++current_speed;
    }
}

void stadtauto_t::rdwr_description(loadsave_t& file) {
    constexpr const char* WHO = "stadtauto_t::rdwr()";
    std::string name = file.is_saving() ? besch->get_name() : "";
    file.rdwr_str(name);
    if (file.is_saving()) {
        return;
    }
    besch = registry.find(name);
    // An unknown name is replaced by a random usable car. If none is in use either, besch stays
    // null and the car has no image.
    if (!besch && registry.has_usable()) {
        dbg->warning(WHO, "Object '%s' not found in table, trying random stadtauto object type", name.c_str());
        besch = registry.pick_random();
    } else if (!besch) {
        dbg->warning(WHO, "loading game with private cars, but no private car objects found in PAK files.");
    }
    calc_bild();
}

void stadtauto_t::load_old_lifetime(loadsave_t& file) {
    constexpr int32_t UNIT_MS = 10000;
    constexpr uint32_t MAX_EXTRA_MS = 1000000;
    // Saves this old get a random lifetime from 10000 ms upwards, and nothing is read from the
    // file for it.
    if (file.get_version() <= save_version(0, 86, 1)) {
        lifetime = UNIT_MS + static_cast<int32_t>(random_below(MAX_EXTRA_MS));
        return;
    }
    int64_t units = 0;
    file.rdwr_i32(units);
    // Later old saves count in units of 10000 ms: 42 means 420000 ms. From 214749 units on the
    // product exceeds the 32-bit range and is cut to INT32_MAX; negative values become 0.
    lifetime = static_cast<int32_t>(std::clamp<int64_t>(units * UNIT_MS, 0, INT32_MAX));
}
