/*
 * Checks how the list of objects on one square sorts, grows and shrinks. The objects go straight
 * into a list and not onto the map, so the list's own rules decide the outcome. Each test adds
 * objects in a chosen order and then reads the list back by position, capacity or count.
 */
#include "map/boden/wege/schiene.h"
#include "map/boden/wege/strasse.h"
#include "map/map_fixture.h"
#include "world/umgebung.h"

using testing::ElementsAre;

namespace {

using typ = ding_t::typ;

// Reports whatever type it is given and takes its x offset from the test, so that a sorting case
// needs no real tree, house or signal.
class stand_in_t final : public ding_t {
public:
    stand_in_t(karte_t* welt, typ type, int xoff = 0) : ding_t(welt), type(type) { set_xoff(xoff); }

    typ get_typ() const override { return type; }
    image_id_t get_image() const override { return NO_IMAGE; }

private:
    typ type;
};

class ObjectList : public MapTest {
protected:
    std::vector<ding_t*> order() const { return {list.get_objects().begin(), list.get_objects().end()}; }

    dingliste_t list;
};

TEST_F(ObjectList, KeepsWaysFirstAndTheRestInDrawingOrder) {
    strasse_t road(welt);
    schiene_t track(welt);
    stand_in_t signal(welt, typ::SIGNAL), house(welt, typ::BUILDING), smoke(welt, typ::SMOKE);
    // The two trees at -5 tie and must stay in the order they were added, far_tree before
    // twin_tree. near_tree at 5 comes after both, although it is added before them.
    stand_in_t near_tree(welt, typ::TREE, 5), far_tree(welt, typ::TREE, -5), twin_tree(welt, typ::TREE, -5);
    for (ding_t* object :
         std::initializer_list<ding_t*>{&smoke, &near_tree, &track, &far_tree, &signal, &twin_tree, &road, &house}) {
        list.add(object);
    }
    EXPECT_THAT(order(), ElementsAre(&road, &track, &house, &signal, &far_tree, &twin_tree, &near_tree, &smoke));
}

TEST_F(ObjectList, SortsRoadVehiclesByLane) {
    struct case_t {
        bool drive_left;
        ribi_t heading;
        unsigned place; // among a southbound and a northbound car, in the order of that side of the road
    };
    const case_t cases[] = {
        {false, RIBI_SOUTH, 0}, {false, RIBI_NORTH, 2}, {false, RIBI_EAST, 1}, {false, RIBI_WEST, 1},
        {true, RIBI_EAST, 0},   {true, RIBI_WEST, 2},   {true, RIBI_NORTH, 1}, {true, RIBI_SOUTH, 1},
    };
    for (const auto& [drive_left, heading, place] : cases) {
        umgebung_t::drive_left = drive_left;
        strasse_t road(welt);
        parked_vehicle_t south(welt, waytype_t::ROAD, RIBI_SOUTH), north(welt, waytype_t::ROAD, RIBI_NORTH);
        parked_vehicle_t newcomer(welt, waytype_t::ROAD, heading);
        dingliste_t traffic;
        for (ding_t* object : std::initializer_list<ding_t*>{&road, &south, &north, &newcomer}) {
            traffic.add(object);
        }
        // The road holds index 0, so places count from 1: on the right-hand side a car heading
        // east has place 1 and is found at index 2, between the other two cars.
        EXPECT_EQ(traffic.object_at(1 + place), &newcomer) << "left " << drive_left << ", heading " << +heading;
    }
    umgebung_t::drive_left = false;
}

TEST_F(ObjectList, GrowsInFoursUpToItsLimitAndShrinksWhenCleared) {
    std::vector<int> capacities;
    for (int i = 0; i < dingliste_t::MAX_OBJECTS; ++i) {
        ASSERT_TRUE(list.add(new stand_in_t(welt, typ::TREE)));
        capacities.push_back(list.get_capacity());
    }
    // A lone object takes a single place, the second raises the capacity to 4 and the fifth to 8.
    EXPECT_THAT(std::span(capacities).first(6), ElementsAre(1, 4, 4, 4, 8, 8));
    stand_in_t one_too_many(welt, typ::TREE);
    EXPECT_FALSE(list.add(&one_too_many));

    EXPECT_TRUE(list.delete_all(nullptr, 3));
    EXPECT_EQ(list.get_capacity(), 3);
    // Just 3 objects are left after the first call, so the same call again finds nothing to delete
    // and returns false.
    EXPECT_FALSE(list.delete_all(nullptr, 3));
    list.delete_all(nullptr, 0);
    EXPECT_EQ(list.get_top(), 0);
}

} // namespace
