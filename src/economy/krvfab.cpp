/*
 * Puts factories on the map, links them with one another and takes them off again. Construction
 * only sets up the stores and the base production; baue() then puts up building and fields, and
 * from there on get_fab() finds the factory through its building. Consumers, suppliers and fields
 * are kept as map squares instead of pointers, so each use looks them up on the map and a turn of
 * the map has to convert them. A link is made on the producer's side with add_consumer(), which
 * enters the way back as well.
 */
#include "economy/krvfab.h"

#include <algorithm>

#include "besch/fabrik_besch.h"
#include "besch/haus_besch.h"
#include "besch/ware_besch.h"
#include "construction/bauer/ground_work.h"
#include "construction/bauer/hausbauer.h"
#include "economy/krvcity.h"
#include "economy/krvhalt.h"
#include "economy/square_range.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "foundation/utils/random.h"
#include "map/boden/boden.h"
#include "map/boden/fundament.h"
#include "map/dings/field.h"
#include "map/dings/gebaeude.h"
#include "map/dings/leitung.h"
#include "world/krvworld.h"

namespace {

/// A new mine is nearly full, so that it has something to ship at once.
constexpr int32_t NEW_MINE_HEADROOM = 16 * factory_stock_t::UNIT;
// When no ring up to this one has a site, find_field_sites() answers an empty list and no field is
// laid.
constexpr int MAX_FIELD_RADIUS = 9;

/// The free squares that a new factory needs before its origin and behind its extent.
constexpr koord CLEARANCE_BEFORE(5, 5);
constexpr koord CLEARANCE_BEHIND(3, 3);

/// Whether the factory stands where its building would, if it were put up at its position in that layout.
bool covers_its_footprint(const karte_t* welt, const fabrik_t& factory, int layout) {
    const haus_besch_t* building = factory.get_besch()->get_building();
    const koord size = building->get_size(layout);
    for (const koord offset : square_range_t::of_size({0, 0}, size)) {
        // Tiles without an image are not compared. For the others an empty square is as much a
        // mismatch as a foreign building.
        if (hausbauer_t::get_tile(building, layout, offset.x, offset.y)->has_image() &&
            fabrik_t::get_fab(welt, factory.get_pos().get_2d() + offset) != &factory) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- Life cycle

fabrik_t::fabrik_t(karte_t* world, koord3d site, spieler_t* player, const fabrik_besch_t* description)
    : owner(player), welt(world), besch(description),
      base_production(besch->get_productivity() + random_below(besch->get_range())),
      pos(site.get_2d(), welt->max_corner_height(site.get_2d())) {
    // Needs besch, which the initialisers have set by now: they run in the order of the members in
    // the class.
    create_stores();
    if (inputs.empty()) {
        for (factory_stock_t& output : outputs) {
            // A store for 100 units starts with 84, one for 10 units with -6, so readers of the
            // amount must cope with negative values.
            output.amount = output.max - NEW_MINE_HEADROOM;
        }
    }
}

fabrik_t::~fabrik_t() {
    for (const halthandle_t halt : haltestelle_t::get_alle_haltestellen()) {
        halt->remove_factory(this);
    }
    // The city leaves the list before it is told, so the loop ends whatever unlink_factory() does
    // to this list.
    while (!target_cities.empty()) {
        target_cities.remove_first()->unlink_factory(this);
    }
    transformer_t::forget_factory(this);
    // The fields point back to this factory, so they have to go while its members still exist.
    remove_fields();
}

// Starts over with empty stores. Store i belongs to record i of the description, and the code that
// consumes, produces and displays relies on that shared index.
void fabrik_t::create_stores() {
    const auto store_for = [](const auto* record) {
        return factory_stock_t{.type = record->get_good(), .max = record->get_capacity() * factory_stock_t::UNIT};
    };
    inputs.clear();
    for (size_t i = 0; i < besch->get_supplier_count(); ++i) {
        inputs.push_back(store_for(besch->get_supplier(i)));
    }
    outputs.clear();
    for (size_t i = 0; i < besch->get_product_count(); ++i) {
        outputs.push_back(store_for(besch->get_product(i)));
    }
}

void fabrik_t::baue(int layout) {
    if (besch == nullptr) {
        dbg->error("fabrik_t::baue()", "Bulding description not available!");
        return;
    }
    rotation = static_cast<uint8_t>(layout);
    const koord square = pos.get_2d();
    // The height is taken from the map, since the building goes up at exactly this position.
    pos = welt->top_ground_at(square)->get_pos();
    hausbauer_t::build(welt, owner, pos, rotation, besch->get_building(), this);
    // On a slope the foundation has raised the ground.
    pos = welt->top_ground_at(square)->get_pos();

    const field_besch_t* field = besch->get_field();
    if (field == nullptr) {
        fields.clear();
    } else if (fields.empty()) {
        // With probability 0 the roll cannot refuse, so the loop misses the minimum only when the
        // maximum is reached or no site is free.
        while (fields.get_count() < field->get_min_fields() && add_random_field(0)) {
        }
    } else {
        // These squares are on the list already, so only the objects are set up; unlike
        // add_random_field(), this leaves base_production alone.
        for (const koord saved_field : fields) {
            place_field(saved_field);
        }
    }
}

// Expects map and buildings to be turned already, because position and links are checked against
// the turned squares.
void fabrik_t::rotate90(int16_t ymax) {
    // As a rule the building's first tile has told the factory where it stands now.
    if (get_fab(welt, pos.get_2d()) != this) {
        pos.rotate90(ymax);
        dbg->warning("fabrik_t::rotate90()", "no tile zero form %s at (%s)", get_name(), pos.to_text());
    }
    // Adding three instead of taking one off keeps the sum from going negative: of four layouts 0
    // becomes 3 and 3 becomes 2, of two layouts 0 becomes 1.
    constexpr int QUARTER_TURN_BACK = 3;
    rotation = static_cast<uint8_t>((rotation + QUARTER_TURN_BACK) % besch->get_building()->get_layouts());
    // Loading puts the building up anew from its position, which would be on other squares than it covers now.
    if (!besch->get_building()->can_rotate() && !covers_its_footprint(welt, *this, rotation)) {
        welt->set_save_rotation_blocked();
    }

    for (vector_tpl<koord>* links : {&consumers, &suppliers}) {
        for (koord& link : *links) {
            rotate_address(welt, link, ymax);
        }
    }
    // A field covers a single square, so turning the coordinate is enough; the links above need
    // rotate_address().
    for (koord& field : fields) {
        field.rotate90(ymax);
    }
}

// ---- Lookups

fabrik_t* fabrik_t::get_fab(const karte_t* world, koord square) {
    // Any square under the building leads to the factory, not just its origin. A factory that is
    // not built yet cannot be found.
    const grund_t* gr = world->top_ground_at(square);
    const gebaeude_t* building = gr != nullptr ? gr->find<gebaeude_t>() : nullptr;
    return building != nullptr ? building->get_fab() : nullptr;
}

void fabrik_t::rotate_address(const karte_t* world, koord& address, int16_t ymax) {
    if (!address.is_valid()) {
        return;
    }
    address.rotate90(ymax);
    // A factory is addressed by its north-west square, which is another one after the turn.
    if (const fabrik_t* factory = get_fab(world, address)) {
        // Without a factory there, the address stays the plainly turned square.
        address = factory->get_pos().get_2d();
    }
}

bool fabrik_t::factory_in_area(const karte_t* world, koord from, koord to) {
    for (const koord square : square_range_t(from, to)) {
        if (get_fab(world, square) != nullptr) {
            return true;
        }
    }
    return false;
}

std::vector<fabrik_t*> fabrik_t::find_factories_in_area(const karte_t* world, koord from, koord to) {
    std::vector<fabrik_t*> found;
    for (const koord square : square_range_t(from, to)) {
        fabrik_t* factory = get_fab(world, square);
        // A factory turns up once for each square it covers; the search keeps one entry, in the
        // order of first sight.
        if (factory != nullptr && std::ranges::find(found, factory) == found.end()) {
            found.push_back(factory);
        }
    }
    return found;
}

bool fabrik_t::site_allowed(bool on_water, karte_t* world, koord site, koord size, uint16_t climates) {
    // Keeps a border free all round: 3x2 squares at (1,1) end at (3,2), yet (4,3) must be on the
    // map too. The water test below uses the ground unchecked and depends on this.
    if (site.x < 1 || site.y < 1 || !world->ist_in_kartengrenzen(site + size)) {
        return false;
    }
    if (on_water) {
        for (const koord square : square_range_t::of_size(site, size)) {
            const grund_t* gr = world->top_ground_at(square);
            // Water must be flat on every square; the climates matter on land only.
            if (!gr->is_water() || gr->get_slope() != SLOPE_FLAT) {
                return false;
            }
        }
    } else if (!world->is_area_buildable(site, size.x, size.y, climates)) {
        return false;
    }
    // For 2x2 squares at (10,10) this searches (5,5) to (15,15), both included. Near the edge the
    // area may leave the map, as get_fab() answers null where there is no ground.
    return !factory_in_area(world, site - CLEARANCE_BEFORE, site + size + CLEARANCE_BEHIND);
}

// Has to work without a description, which a factory loaded off the map lacks.
const char* fabrik_t::get_name() const {
    return besch != nullptr ? translator::translate(besch->get_name()) : "unnamed";
}

spieler_t* fabrik_t::get_owner() const {
    // Looks at the exact height, so pos must match the ground. Until a building stands there, the
    // player given at construction counts.
    const grund_t* gr = welt->ground_at(pos);
    const ding_t* building = gr != nullptr ? gr->first_non_way_object() : nullptr;
    return building != nullptr ? building->get_owner() : owner;
}

koord fabrik_t::get_size() const {
    return besch->get_building()->get_size(rotation);
}

void fabrik_t::get_tile_list(std::vector<koord>& tiles) const {
    tiles.clear();
    const koord size = get_size();
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            // A building may leave squares of its extent free, so each one is checked on the map.
            // Before baue() the list stays empty.
            if (const koord square = pos.get_2d() + koord(x, y); get_fab(welt, square) == this) {
                tiles.push_back(square);
            }
        }
    }
}

// ---- Fields

bool fabrik_t::is_field_site(const grund_t* gr) const {
    // Fields lie level with the factory. A power line does not rule a square out, because
    // add_random_field() puts it back above the field.
    return gr != nullptr && gr->get_typ() == grund_t::typ::PLAIN && gr->get_height() == pos.z &&
           gr->get_slope() == SLOPE_FLAT && !gr->has_ways() &&
           (gr->find_power_line() != nullptr || gr->check_all_removable(nullptr) == nullptr);
}

/// The free squares of the nearest ring around the building that has any.
std::vector<koord> fabrik_t::find_field_sites() const {
    const koord last = pos.get_2d() + besch->get_building()->get_groesse() - koord(1, 1);
    std::vector<koord> sites;
    for (int radius = 1; radius <= MAX_FIELD_RADIUS && sites.empty(); ++radius) {
        const square_range_t area(pos.get_2d() - koord(radius, radius), last + koord(radius, radius));
        for (const koord square : area) {
            // From the second ring on the border is enough, since all squares inside have failed
            // before. The first round tests the whole area, so a square that the building leaves
            // free can become a field.
            if ((radius == 1 || area.is_on_border(square)) && is_field_site(welt->top_ground_at(square))) {
                sites.push_back(square);
            }
        }
    }
    return sites;
}

bool fabrik_t::add_random_field(uint16_t probability) {
    const field_besch_t* field = besch->get_field();
    // The roll comes last, so a factory that cannot grow draws no random number. Probability 0
    // always passes, 10000 never does.
    if (field == nullptr || fields.get_count() >= field->get_max_fields() ||
        random_below(field_besch_t::PROBABILITY_SCALE) < probability) {
        return false;
    }
    const std::vector<koord> sites = find_field_sites();
    if (sites.empty()) {
        return false;
    }
    const koord square = sites[random_below(static_cast<uint32_t>(sites.size()))];

    // A power line may stay above the field; all else makes way.
    grund_t* gr = welt->top_ground_at(square);
    leitung_t* power_line = gr->find_power_line();
    if (power_line != nullptr) {
        // Only takes the line off the square, so that the clearing below spares it.
        gr->remove_object(power_line);
    }
    gr->delete_all_objects(nullptr);
    if (power_line != nullptr) {
        gr->add_object(power_line);
    }

    // List, object and production grow together; drop_field() later takes back the same share of
    // production.
    fields.append(square);
    place_field(square);
    base_production += field->get_production_per_field();
    return true;
}

// Swaps the ground for a foundation and sets the field on it. Go on with the ground that
// replace_surface() answers, not with the old one.
void fabrik_t::place_field(koord square) {
    const grund_t* old_ground = welt->top_ground_at(square);
    grund_t* gr = replace_surface(welt, new fundament_t(welt, old_ground->get_pos(), old_ground->get_slope()));
    gr->add_object(new field_t(welt, gr->get_pos(), owner, besch->get_field(), this));
    gr->calc_bild();
}

// Undoes the bookkeeping only; removing the object and restoring the ground is left to
// remove_fields(). An unknown square leaves the production untouched.
void fabrik_t::drop_field(koord field) {
    if (!fields.remove(field)) {
        dbg->error("fabrik_t::drop_field()", "fields.is_contained(pos)");
        return;
    }
    // Stops at zero, as the unsigned value would wrap: 5 less 8 gives 0.
    base_production -= std::min<uint32_t>(base_production, besch->get_field()->get_production_per_field());
}

void fabrik_t::remove_fields() {
    // Each field takes itself off the list as it goes.
    const std::vector<koord> squares(fields.begin(), fields.end());
    for (const koord square : squares) {
        grund_t* old_ground = welt->top_ground_at(square);
        field_t* field = old_ground != nullptr ? old_ground->find<field_t>() : nullptr;
        // A square whose field is gone, or belongs to another factory, is left as it is.
        if (field == nullptr || field->get_fab() != this) {
            continue;
        }
        delete field;
        replace_surface(welt, new boden_t(welt, old_ground->get_pos()))->calc_bild();
    }
}

// ---- Links

void fabrik_t::add_consumer(koord consumer) {
    // A repeated call adds no second entry, but still renews the link back, which add_supplier()
    // enters without calling here again.
    if (!consumers.contains(consumer)) {
        insert_koord_by_distance(consumers, consumer, pos.get_2d());
    }
    if (fabrik_t* other = get_fab(welt, consumer)) {
        other->add_supplier(pos.get_2d());
    }
}

// Works on this side only, unlike add_consumer(): the consumer keeps its supplier entry until
// remove_supplier() is called there.
void fabrik_t::remove_consumer(koord consumer) {
    consumers.remove(consumer);
}

void fabrik_t::add_supplier(koord supplier) {
    if (!suppliers.contains(supplier)) {
        insert_koord_by_distance(suppliers, supplier, pos.get_2d());
    }
}

void fabrik_t::remove_supplier(koord supplier) {
    suppliers.remove(supplier);
}

bool fabrik_t::link_supplier(fabrik_t* other) {
    const auto is_made_there = [other](const factory_stock_t& input) {
        return other->find_output(input.type) != nullptr;
    };
    // A factory without inputs is refused too, since none_of() holds for an empty list.
    if (other == this || std::ranges::none_of(inputs, is_made_there)) {
        return false;
    }
    other->add_consumer(pos.get_2d());
    return true;
}

// A factory that makes two of the inputs is visited twice, which add_consumer() tolerates.
void fabrik_t::link_all_suppliers() {
    for (const factory_stock_t& input : inputs) {
        for (fabrik_t* other : welt->get_factories()) {
            if (other != this && other->find_output(input.type) != nullptr) {
                other->add_consumer(pos.get_2d());
            }
        }
    }
}

// The halts are kept at the map square of the factory's origin, where shipping, status and display
// look them up.
void fabrik_t::link_halt(halthandle_t halt) {
    if (planquadrat_t* square = welt->tile_at(pos.get_2d())) {
        square->add_to_haltlist(halt);
    }
}

void fabrik_t::unlink_halt(halthandle_t halt) {
    if (planquadrat_t* square = welt->tile_at(pos.get_2d())) {
        square->remove_from_haltlist(welt, halt);
    }
}

// Enters the city on this side only; duplicates are dropped.
void fabrik_t::add_target_city(stadt_t* city) {
    target_cities.insert_unique(city);
}

void fabrik_t::remove_target_city(stadt_t* city) {
    target_cities.remove(city);
}
