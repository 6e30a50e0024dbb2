/*
 * Builds the shapes of road and rail vehicles, ships and aircraft from simple solids, painted by
 * functions that pick a colour for a point on the surface. Shared builders for bodies, wheels,
 * lamps, freight and hulls come first; the public functions combine them, often after choosing a
 * livery or outline by build.generation. Here x runs across the vehicle, y along it with the front
 * at the higher end, and z up from the ground. build.body selects the freight superstructure or a
 * variant, and build.load the visible cargo, where an empty load leaves an open vehicle bare.
 */
#include "set/vehicle_models.h"

#include "set/architecture.h"

namespace {

constexpr float HALF_WIDTH = 3.2F;
// A standard vehicle takes 16 units, from 0 back to -16. NOSE and TAIL leave half a unit free at
// either end, so that coupled bodies stand 1 unit apart.
constexpr float NOSE = -0.5F;
constexpr float TAIL = -15.5F;
constexpr float MIDDLE = (NOSE + TAIL) / 2;
constexpr rgb_t CHASSIS = 0x303034;
constexpr rgb_t CREAM = 0xF4ECD0;
constexpr rgb_t WHITE = 0xF4F4F4;
constexpr rgb_t ROOF_GREY = 0xA8ACB0;
constexpr rgb_t WINDSCREEN = 0x283848;

struct livery_t {
    paint_t lower;
    paint_t upper;
    paint_t roof;
    // Windows lie between the sill and the lintel, both measured from the ground. The lower paint
    // ends at the sill, so the pillars between the windows show the upper paint.
    float sill = 4.6F;
    float lintel = 7;
    float window_pitch = 3; ///< 0 leaves the sides blind
};

/// Sides with a row of windows, ends and raked faces with a windscreen.
paint_t coachwork(const livery_t& livery) {
    // The livery is copied into the paint, because callers pass locals and temporaries that may be
    // gone before the paint is used.
    return [=](const spot_t& spot) {
        // The roof begins half a unit above the lintel and only on faces that are not upright.
        // Walls above the windows thus keep the upper paint, and a sloping face at window height
        // still reaches the windscreen test below.
        if (spot.at.z > livery.lintel + 0.5F && !spot.is_upright()) {
            return livery.roof(spot);
        }
        if (between(spot.at.z, livery.sill, livery.lintel)) {
            const bool is_side = std::abs(spot.normal.x) > 0.7F;
            // Whatever does not face sideways counts as an end. The glass stops 0.6 short of the
            // corners, so it covers x from -2.6 to 2.6, and the strips beside it fall through to
            // the upper paint.
            if (!is_side && std::abs(spot.at.x) < HALF_WIDTH - 0.6F) {
                return surface_t{WINDSCREEN, finish_t::UNLIT};
            }
            // With a pitch of 3, the first 0.9 of a bay is pillar and the other 2.1 is window; the
            // 0.3 only shifts the bays along the body. The pitch is tested first so that wrap is
            // not called with a period of 0.
            if (is_side && livery.window_pitch > 0 && wrap(spot.at.y + 0.3F, livery.window_pitch) > 0.9F) {
                return lamp(LAMP_DARK_WINDOW);
            }
        }
        return spot.at.z < livery.sill ? livery.lower(spot) : livery.upper(spot);
    };
}

/// A body with a rounded roof.
model_t saloon(float back, float front, float floor, float top, const paint_t& paint) {
    constexpr float W = HALF_WIDTH;
    // The cross-section is a hexagon drawn out from back to front. The walls rise to top - 1 and
    // then slope in by 1.3 on both sides: with a top of 8.6 they end at 7.6, and the flat part of
    // the roof is 3.8 wide.
    return model_t().prism_y({{-W, floor}, {W, floor}, {W, top - 1}, {W - 1.3F, top}, {1.3F - W, top}, {-W, top - 1}},
                             back, front, paint);
}

// An axle is one cylinder right across the vehicle, centred at the height of its own radius so
// that it stands on the ground at z = 0. The default half track lets the wheels show 0.1 outside
// the body.
model_t axles(std::initializer_list<float> positions, float radius, rgb_t colour = 0x202024,
              float half_track = HALF_WIDTH + 0.1F) {
    model_t model;
    for (const float y : positions) {
        model.cylinder({-half_track, y, radius}, {half_track, y, radius}, radius, colour);
    }
    return model;
}

model_t headlamps(float front, float height) {
    // Only the lamp on the positive side is built; its mirror image gives the other. It sits 0.3
    // deep in the body and stands out 0.15 in front, so the caller passes the y of the face that
    // carries it.
    const model_t one =
        model_t().box({1.3F, front - 0.3F, height}, {2.5F, front + 0.15F, height + 1.1F}, lamp(LAMP_WHITE));
    return one.mirrored().add(one);
}

model_t underframe(float back = TAIL) {
    return axles({-2.5F, -4.6F, back + 4.1F, back + 2}, 1.1F, 0x202024, 2.9F)
        .box({-2.6F, back - 0.4F, 1.2F}, {2.6F, 0, 2.4F}, CHASSIS);
}

// The contact bar is at 12.6 whatever the roof height, and only the lower arm moves with the roof.
// The elbow is 2 above the roof, so a roof has to stay below 10.6 for the upper arm to rise.
model_t pantograph(float y, float roof) {
    const surface_t metal{0x903028, finish_t::UNLIT};
    model_t model;
    model.rod({0, y - 1, roof}, {0, y + 1.5F, roof + 2}, metal)
        .rod({0, y + 1.5F, roof + 2}, {0, y - 0.5F, 12.6F}, metal);
    return model.rod({-2, y - 0.5F, 12.6F}, {2, y - 0.5F, 12.6F}, metal);
}

rgb_t colour_of(std::string_view load) {
    // The last colour serves every load other than these two, such as Grain.
    return load == "Coal" ? 0x28282C : load == "Iron Ore" ? 0xA85030 : 0xE8C860;
}

model_t long_load(std::string_view load, float back, float front, float deck) {
    if (load == "Logs") {
        // The pile is given by its centre and half its length less 0.3. On a wagon from -15.2 to
        // -0.8 that means a centre of -8 and a half length of 6.9.
        return log_pile({0, (back + front) / 2, deck}, (front - back) / 2 - 0.3F);
    }
    const paint_t paint = load == "Planks" ? material::boards(0xECCC88) : ribbed(0x90A0B4);
    // Planks are stacked 3.6 high. Any other load that gets here, such as Steel, is a ribbed block
    // 2 high.
    return model_t().box({-2.5F, back + 0.4F, deck}, {2.5F, front - 0.4F, deck + (load == "Planks" ? 3.6F : 2)}, paint);
}

model_t open_body(vec3_t low, vec3_t high, const paint_t& sides, std::string_view load) {
    constexpr float RIM = 0.7F;
    model_t model;
    // The inner floor lies 1 above low.z, and four walls as thick as RIM stand around it up to
    // high.z. Callers that sink the body into something must keep this floor above it, or it is
    // hidden.
    model.floor({low.x, low.y, low.z + 1}, high, 0x686058);
    model.box(low, {low.x + RIM, high.y, high.z}, sides).box({high.x - RIM, low.y, low.z}, high, sides);
    model.box(low, {high.x, low.y + RIM, high.z}, sides).box({low.x, high.y - RIM, low.z}, high, sides);
    if (!load.empty()) {
        const vec3_t half = (high - low) * 0.5F;
        const paint_t loose = speckled(colour_of(load), 0.25F);
        // The load is a level surface 0.3 below the rim with a flat heap on it that reaches 1.3
        // above the rim. The heap is centred on x = 0, so low.x and high.x have to be symmetrical.
        model.floor({low.x + RIM, low.y + RIM, high.z - 0.3F}, {high.x - RIM, high.y - RIM}, loose);
        model.ellipsoid({0, low.y + half.y, high.z - 0.3F}, {half.x - RIM, half.y - RIM, 1.6F}, loose);
    }
    return model;
}

/// The part that holds the freight, the same on road and rail.
model_t freight_body(const build_t& build, float back, float front) {
    constexpr float DECK = 2.6F;
    // The roof height grows with the generation: 7.6, 8.1 and 8.6. Box bodies add 0.5 to it and
    // open bulk bodies stop 1.6 below it.
    const float top = 7.6F + 0.5F * float(build.generation);
    const paint_t band = owner_first(0.75F);
    // Wraps a wall paint so that heights from 3.8 to 5.4 show the band, while surfaces that are
    // not upright turn light grey at any height. The inner lambda copies the band and the paint
    // because the result outlives this function; the outer one can hold references as it is called
    // only here.
    const auto with_band = [&](paint_t paint) {
        return paint_t([=](const spot_t& spot) {
            return !spot.is_upright() ? surface_t{0xC8C8C4} : between(spot.at.z, 3.8F, 5.4F) ? band(spot) : paint(spot);
        });
    };
    model_t model;
    model.box({-HALF_WIDTH, back, DECK - 0.6F}, {HALF_WIDTH, front, DECK + 0.3F}, owner_first(0.5F), 0x987850);
    switch (build.body) {
    case body_t::MAIL:
        return model.add(saloon(back, front, DECK, top, with_band(0xF4C830)));
    case body_t::BOX:
        return model.add(saloon(back, front, DECK, top + 0.5F,
                                with_band(build.generation == 0 ? ribbed(0xA86840) : paint_t(WHITE))));
    case body_t::BULK:
        return model.add(open_body({-HALF_WIDTH, back, DECK}, {HALF_WIDTH, front, top - 1.6F},
                                   striped(owner_first(0.7F), owner_first(0.55F), 1.5F), build.load));
    case body_t::TANK:
        // The axis is at 5.5 and the radius 2.8, so the tank's underside at 2.7 is sunk slightly
        // into the platform, whose top is at 2.9. The dome below starts inside the tank and shows
        // from 8.3 to 9.
        model.cylinder({0, back + 0.3F, DECK + 2.9F}, {0, front - 0.3F, DECK + 2.9F}, 2.8F,
                       build.generation == 0 ? 0x686C74 : 0xE0E4E8);
        return model.cylinder({0, (back + front) / 2, DECK + 4}, {0, (back + front) / 2, DECK + 6.4F}, 1.3F,
                              owner_first());
    case body_t::FLAT:
        for (const float y : {back + 1, (back + front) / 2, front - 1}) {
            model.rod({-3, y, DECK}, {-3, y, DECK + 3.5F}, CHASSIS, 0.8F)
                .rod({3, y, DECK}, {3, y, DECK + 3.5F}, CHASSIS, 0.8F);
        }
        // The load rests on the top of the platform, 0.3 above DECK. Without a load only the
        // platform and its six stakes remain.
        return build.load.empty() ? model : model.add(long_load(build.load, back, front, DECK + 0.3F));
    }
    return model;
}

model_t boiler(float back, float radius) {
    // The axis is placed so that the underside of the boiler touches the running plate at a height
    // of 3, whatever the radius.
    const float axis = 3 + radius;
    model_t model;
    model.cylinder({0, back, axis}, {0, -3.5F, axis}, radius, owner_first(0.55F))
        .cylinder({0, -3.5F, axis}, {0, -1.2F, axis}, radius + 0.1F, CHASSIS);
    // The chimney ends at 10.4 for any boiler, so a larger radius shows less of it: 3 units above
    // a radius of 2.2, but 2.2 units above one of 2.6. The dome at -6.3 needs a boiler that
    // reaches back beyond that point.
    model.cone({0, -2.5F, axis}, {0, -2.5F, 10.4F}, 0.8F, 1.1F, CHASSIS)
        .ball({0, -6.3F, axis + radius}, 1.1F, 0xE8C048);
    return model.box({-HALF_WIDTH, TAIL, 2.2F}, {HALF_WIDTH, NOSE, 3}, 0xB83028, CHASSIS).add(headlamps(NOSE, 3));
}

model_t footplate_cab(float back, float front) {
    return saloon(back, front, 3, 9.4F, coachwork({owner_first(0.6F), owner_first(0.6F), 0x484850, 6, 7.9F, 4}));
}

/// A body with raked ends; `rake` is how far the roof starts behind the nose.
model_t raked_body(float front_rake, float back_rake, float top, const paint_t& paint) {
    // The outline is the side view in y and z, drawn out across the width. The ends are upright up
    // to a height of 4 and lean from there to the roof; a rake of 0 keeps an end upright. Both
    // rakes together must stay below the 15 units from TAIL to NOSE, or the roof line would cross
    // itself.
    return model_t().prism_x(
        {{TAIL, 2}, {NOSE, 2}, {NOSE, 4}, {NOSE - front_rake, top}, {TAIL + back_rake, top}, {TAIL, 4}}, -HALF_WIDTH,
        HALF_WIDTH, paint);
}

paint_t streamlined_livery() {
    return coachwork({banded(WHITE, owner_first(0.8F), 2.9F), WHITE, 0xD8DCE0, 5, 6.8F, 2.5F});
}

model_t tram_body(int generation) {
    const livery_t livery{
        owner_first(0.75F), generation == 0 ? CREAM : WHITE, generation == 0 ? ROOF_GREY : WHITE, 4.2F, 7, 2.5F};
    model_t model = underframe().add(saloon(TAIL, NOSE, 1.4F, 8.4F, coachwork(livery)));
    // This raised part of the roof ends at 9.2. tramcar() starts its pantograph at 9, just inside
    // it, so the two heights have to change together.
    return model.box({-1.4F, TAIL + 3, 8.4F}, {1.4F, NOSE - 3, 9.2F}, generation == 0 ? paint_t(CREAM) : owner_second(),
                     ROOF_GREY);
}

// The top of the hull. Deckhouses, masts and cargo on ships are placed from this height.
constexpr float DECK_HEIGHT = 4;

model_t hull(float half_length, float half_beam, const paint_t& side, const paint_t& deck) {
    // The plan runs from a narrowed stern at -half_length to a pointed bow at +half_length. The
    // sides are parallel from 4 after the stern to 11 before the bow, so half_length must be more
    // than 7.5 to keep the points in order.
    const outline_t plan{
        {-half_beam * 0.6F, -half_length},    {half_beam * 0.6F, -half_length},    {half_beam, -half_length + 4},
        {half_beam, half_length - 11},        {half_beam * 0.6F, half_length - 4}, {0, half_length},
        {-half_beam * 0.6F, half_length - 4}, {-half_beam, half_length - 11},      {-half_beam, -half_length + 4}};
    const paint_t planking = [=](const spot_t& spot) {
        return spot.at.z < 1 ? surface_t{0xA03028} : spot.at.z > DECK_HEIGHT - 0.8F ? surface_t{WHITE} : side(spot);
    };
    // The wash is the same plan as a thin sheet just under the waterline, scaled by 1.1 so that it
    // shows as a rim around the hull. A half length of 20 becomes 22. This works because the plan
    // is centred on the origin.
    const model_t wash = model_t().prism_z(plan, -0.1F, 0, 0xC8E0EC, speckled(0xB8D8E8, 0.12F)).scaled(1.1F);
    return model_t(wash).prism_z(plan, 0, DECK_HEIGHT, planking, deck);
}

model_t deckhouse(vec3_t low, vec3_t high) {
    return model_t().box(low, high, facade(WHITE, {entrance_t::NONE, 2.5F, 1.5F, 1.4F, 3.5F}), 0xD8DCDC);
}

model_t funnel(vec3_t foot, float height) {
    // The top leans 0.6 towards the stern. The dark cap adds another unit, so the whole funnel is
    // height + 1 tall.
    const vec3_t top = foot + vec3_t{0, -0.6F, height};
    return model_t().cylinder(foot, top, 1.8F, owner_second()).cylinder(top, top + vec3_t{0, 0, 1}, 1.8F, CHASSIS);
}

} // namespace

model_t bus(const build_t& build) {
    // The generation is used as an index without a check, so it must be 0, 1 or 2.
    const livery_t liveries[] = {{owner_first(0.7F), CREAM, CREAM},
                                 {owner_first(0.8F), CREAM, owner_first(1), 4.3F},
                                 {owner_first(0.85F), owner_second(), WHITE, 3.6F, 7, 3.7F}};
    // The oldest bus has its body set back to -3.5, and the bonnet added below fills the space up
    // to NOSE. The later ones are flat-fronted and get a box on the roof instead.
    const float front = build.generation == 0 ? -3.5F : NOSE;
    model_t model =
        axles({-3, -12}, 1.4F).add(saloon(TAIL + 0.5F, front, 1.2F, 8.3F, coachwork(liveries[build.generation])));
    if (build.generation == 0) {
        model.box({-2, front, 1.4F}, {2, NOSE, 4.4F}, owner_first(0.55F));
    } else {
        model.box({-1.4F, -11, 8.3F}, {1.4F, -7, 9}, ROOF_GREY);
    }
    return model.add(headlamps(NOSE, 2.2F));
}

model_t coach(const build_t&) {
    const livery_t livery{banded(WHITE, owner_first(0.8F), 2.4F), WHITE, WHITE, 5.2F, 7.6F, 5};
    return axles({-3.5F, -10.5F, -13}, 1.4F)
        .add(raked_body(1.5F, 0, 8.8F, coachwork(livery)))
        .add(headlamps(NOSE, 2.4F));
}

model_t trolleybus(const build_t&) {
    model_t model = bus({1});
    // The poles rise half a unit for every unit they go back. At y = -7, where the roof box of
    // this bus begins, they have reached its top at 9 and so pass over it.
    return model.rod({-1, -6, 8.5F}, {-1, -15, 13}, CHASSIS, 0.8F).rod({1, -6, 8.5F}, {1, -15, 13}, CHASSIS, 0.8F);
}

model_t lorry(const build_t& build) {
    const bool has_bonnet = build.generation == 0;
    const float cab_back = has_bonnet ? -6.3F : -4.3F;
    const float top = 7 + 0.7F * float(build.generation);
    // The window heights follow the cab roof: a top of 7 gives windows from 4 to 5.9. The pitch of
    // 7 is longer than the cab and puts the pillar outside it, so the side is one window.
    const paint_t cab = coachwork({owner_first(0.8F), owner_first(0.8F), owner_first(1), top - 3, top - 1.1F, 7});
    model_t model = axles({-2.6F, -12.5F}, 1.4F).box({-2.2F, TAIL + 1, 1.2F}, {2.2F, NOSE, 2.4F}, CHASSIS);
    model.add(saloon(cab_back, has_bonnet ? -3.2F : NOSE, 1.6F, top, cab)).add(headlamps(NOSE, 2.2F));
    if (has_bonnet) {
        model.box({-1.8F, -3.2F, 2}, {1.8F, NOSE, 4.3F}, owner_first(0.7F));
    } else {
        model.add(axles({-9.6F}, 1.4F));
    }
    // The freight body takes what the cab leaves, less a gap of 0.5. It is 8.4 long behind a
    // bonneted cab and 10.4 behind a flat-fronted one.
    return model.add(freight_body(build, TAIL + 0.3F, cab_back - 0.5F));
}

model_t lorry_trailer(const build_t& build) {
    // The drawbar reaches half a unit ahead of the origin, into the space of the vehicle in front,
    // to bridge the gap left by the body that starts at -2.5.
    return axles({-5, -13}, 1.4F).rod({0, 0.5F, 2}, {0, -3, 2}, CHASSIS).add(freight_body(build, TAIL, -2.5F));
}

model_t motor_car(int generation, rgb_t colour) {
    constexpr float W = 2.3F;
    const float top = generation == 0 ? 5.8F : 5;
    const paint_t cabin = [=](const spot_t& spot) {
        return spot.at.z > top - 0.5F ? surface_t{generation == 0 ? CHASSIS : colour} : surface_t{0x506478};
    };
    const outline_t profiles[] = {{{-8.6F, 3}, {-3.6F, 3}, {-3.8F, top}, {-8.4F, top}},
                                  {{-8, 3}, {-3, 3}, {-4, top}, {-7, top}},
                                  {{-9.2F, 3}, {-2.4F, 3}, {-4.4F, top}, {-8.4F, top}}};
    model_t model = axles({-2.2F, -7.5F}, 1.1F, 0x202024, W + 0.2F).box({-W, -9.3F, 0.9F}, {W, NOSE, 3.1F}, colour);
    // The cabin is 0.2 narrower than the body on both sides and starts slightly inside it, so no
    // faces coincide. Only the lamps are scaled: at full size they would reach x = 2.5, beyond the
    // body's 2.3, but at 0.9 they end at 2.25.
    return model.prism_x(profiles[generation], 0.2F - W, W - 0.2F, cabin).add(headlamps(NOSE, 1.7F).scaled(0.9F));
}

model_t tank_engine(const build_t&) {
    // The boiler ends at -10 and the cab begins at -9.6, so they overlap and leave no gap. The
    // side tanks and the bunker added below meet the cab at its front and back.
    model_t model = axles({-4, -7.7F, -11.4F}, 1.7F, 0x982820).add(boiler(-10, 2.2F)).add(footplate_cab(-13.6F, -9.6F));
    model.box({-HALF_WIDTH, -9.6F, 3}, {HALF_WIDTH, -5, 5.6F}, owner_first(0.65F));
    return model.box({-3, TAIL, 3}, {3, -13.6F, 6.3F}, owner_first(0.6F), speckled(0x28282C, 0.3F));
}

model_t express_steam_engine(const build_t&) {
    model_t model = axles({-2}, 1)
                        .add(axles({-5.4F, -9.2F, -13}, 1.9F, 0xB83028, 3.4F))
                        .add(boiler(-12, 2.6F))
                        .add(footplate_cab(TAIL, -11.6F));
    // The plate begins at x = 2.8, just clear of the front end of the boiler, which has a radius
    // of 2.7.
    const model_t deflector = model_t().box({2.8F, -4.4F, 3}, {3.2F, -1, 7}, CHASSIS);
    return model.add(deflector).add(deflector.mirrored());
}

model_t tender(const build_t&) {
    // The tender is half as long as other rail vehicles, 8 units, hence the back at -7.5. Its coal
    // is part of the model and does not depend on build.load.
    return underframe(-7.5F).add(
        open_body({-HALF_WIDTH, -7.5F, 2.4F}, {HALF_WIDTH, NOSE, 7}, owner_first(0.55F), "Coal"));
}

model_t diesel_shunter(const build_t&) {
    model_t model = axles({-3.5F, -8, -12.5F}, 1.5F)
                        .box({-HALF_WIDTH, TAIL, 2}, {HALF_WIDTH, NOSE, 3}, striped(0xF0C828, CHASSIS, 1), CHASSIS);
    model.box({-2.1F, -10, 3}, {2.1F, -1.2F, 6.8F}, owner_first(0.8F)).rod({0, -4, 6}, {0, -4, 8.6F}, CHASSIS, 1.3F);
    return model.add(footplate_cab(-14.5F, -10)).add(headlamps(-1.2F, 4));
}

model_t diesel_engine(const build_t&) {
    // The pitch of 0 removes only the side windows. Both raked ends still get a windscreen from
    // coachwork().
    const livery_t livery{banded(owner_first(0.7F), owner_second(), 3.6F), owner_first(0.7F), 0x787C84, 5.4F, 7.3F, 0};
    model_t model = underframe().add(raked_body(2, 2, 8.6F, coachwork(livery))).add(headlamps(NOSE, 2.8F));
    return model.cylinder({0, -6, 8.6F}, {0, -6, 9}, 1.5F, CHASSIS)
        .cylinder({0, -10, 8.6F}, {0, -10, 9}, 1.5F, CHASSIS);
}

model_t electric_engine(const build_t& build) {
    const livery_t liveries[] = {{owner_first(0.5F), owner_first(0.5F), ROOF_GREY, 5.4F, 7.2F, 5},
                                 {owner_first(0.8F), CREAM, ROOF_GREY, 5.2F, 7.2F, 0},
                                 {owner_second(), owner_first(0.8F), 0x787C84, 4.8F, 7.2F, 0}};
    const paint_t paint = coachwork(liveries[build.generation]);
    model_t model = underframe().add(pantograph(-5, 8.4F)).add(pantograph(-11.5F, 8.4F)).add(headlamps(NOSE, 2.8F));
    if (build.generation == 0) {
        // The cab stops 2.5 short of both ends, and one low box through the whole length forms the
        // two bonnets. Later generations use a raked body instead, with rakes of 1.2 and 2.4.
        return model.add(saloon(TAIL + 2.5F, NOSE - 2.5F, 2.2F, 8.6F, paint))
            .box({-2.4F, TAIL, 2.2F}, {2.4F, NOSE, 5}, owner_first(0.5F));
    }
    return model.add(raked_body(float(build.generation) * 1.2F, float(build.generation) * 1.2F, 8.5F, paint));
}

model_t railbus(const build_t&) {
    return underframe()
        .add(raked_body(1.2F, 1.2F, 8.2F, coachwork({owner_first(0.75F), CREAM, 0xD0D4D8})))
        .add(headlamps(NOSE, 2.6F));
}

model_t carriage(const build_t& build) {
    livery_t liveries[] = {{owner_first(0.6F), 0xE8C088, 0x989490},
                           {owner_first(0.7F), CREAM, ROOF_GREY},
                           {owner_first(0.85F), WHITE, 0xD0D4D8, 4.8F, 6.8F, 2.5F}};
    // Mail carriages change the chosen row in place, which is possible because the table is a
    // local that is built anew on every call. This has to happen before coachwork() copies the
    // livery.
    livery_t& livery = liveries[build.generation];
    if (build.body == body_t::MAIL) {
        livery.upper = 0xF4C830;
        livery.window_pitch = 0;
    }
    model_t model = underframe().add(saloon(TAIL, NOSE, 2.2F, 8.6F, coachwork(livery)));
    return build.generation == 0 ? model.box({-1.2F, TAIL + 2, 8.6F}, {1.2F, NOSE - 2, 9.3F}, 0x989898) : model;
}

model_t wagon(const build_t& build) {
    return underframe().add(freight_body(build, TAIL + 0.3F, NOSE - 0.3F));
}

model_t streamlined_head(const build_t&) {
    return underframe()
        .add(raked_body(6.5F, 0, 8.2F, streamlined_livery()))
        .add(pantograph(-12, 8.2F))
        .add(headlamps(NOSE, 2.6F));
}

model_t streamlined_tail(const build_t& build) {
    // The half turn about the origin puts the car between 0 and 16, and the move by -16 brings it
    // back behind the origin. The nose goes from -0.5 to 0.5 and then to -15.5, which is TAIL.
    return streamlined_head(build).facing(2).moved({0, 2 * MIDDLE, 0});
}

model_t streamlined_saloon(const build_t&) {
    return underframe().add(raked_body(0, 0, 8.2F, streamlined_livery()));
}

model_t tramcar(const build_t& build) {
    return tram_body(build.generation).add(pantograph(MIDDLE, 9)).add(headlamps(NOSE, 2.4F));
}

model_t tram_trailer(const build_t& build) {
    return tram_body(build.generation);
}

model_t monorail_car(const build_t&) {
    const livery_t livery{owner_first(0.85F), 0xD8DCE0, 0xD8DCE0, 4.8F, 7.2F};
    // The lift comes last so that the lamps rise with the body.
    return raked_body(2.5F, 2.5F, 8.6F, coachwork(livery)).add(headlamps(NOSE, 2.8F)).moved({0, 0, 0.5F});
}

model_t maglev_car(const build_t&) {
    model_t model = raked_body(4.5F, 4.5F, 7.9F, streamlined_livery());
    return model.box({-4.2F, TAIL + 1, 1.4F}, {4.2F, NOSE - 1, 3}, owner_second());
}

model_t ferry(const build_t& build) {
    const bool is_mail_boat = build.body == body_t::MAIL;
    model_t model =
        hull(20, 6, owner_first(0.6F), ribbed(0xD0B080)).add(deckhouse({-4.5F, -15, DECK_HEIGHT}, {4.5F, 9, 7.5F}));
    // In generation 0 the upper house starts at 2 and the funnel at -4 stands free on the lower
    // one. Otherwise it starts at -10, and the funnel passes through it and shows above its roof
    // at 11.
    model.add(deckhouse({-3.5F, build.generation == 0 ? 2.0F : -10.0F, 7.5F}, {3.5F, 7, 11}));
    model.add(funnel({0, -4, 7.5F}, build.generation == 0 ? 8 : 6)).rod({0, 12, DECK_HEIGHT}, {0, 12, 15}, WHITE);
    // Scaling comes last, so that the whole boat shrinks about the origin at the waterline.
    return is_mail_boat ? model.box({-3.5F, -14, 7.5F}, {3.5F, -8, 9.5F}, 0xF4C830).scaled(0.75F) : model;
}

model_t freighter(const build_t& build) {
    const bool is_tanker = build.body == body_t::TANK;
    model_t model = hull(23, 6.5F, owner_first(0.45F), is_tanker ? 0x608868 : 0x987860);
    model.add(deckhouse({-5, -20, DECK_HEIGHT}, {5, -12, 11}))
        .add(funnel({0, -17, 11}, 4))
        .rod({0, 17, DECK_HEIGHT}, {0, 17, 14}, WHITE);
    // The two holds start at -10 and 2 and are up to 10.5 long, which leaves room for the
    // deckhouse that ends at -12 and the mast at 17.
    for (const float back : {-10.0F, 2.0F}) {
        if (is_tanker) {
            model.ellipsoid({0, back + 5, DECK_HEIGHT}, {4.6F, 5.4F, 3.4F}, 0xE0E4E8);
        } else if (build.body == body_t::BOX) {
            model.add(crates({0, back + 3, DECK_HEIGHT}))
                .add(crates({0, back + 7.5F, DECK_HEIGHT}))
                .rod({0, back, 4}, {0, back + 6, 14}, 0xE0B030);
        } else if (build.body == body_t::BULK) {
            // The body is sunk 0.8 into the deck, which puts its inner floor at 4.2, just above
            // the deck at 4. Sunk by 1 or more, the deck would cover the floor.
            model.add(open_body({-4.6F, back, DECK_HEIGHT - 0.8F}, {4.6F, back + 10.5F, DECK_HEIGHT + 1.6F}, 0xB8B4AC,
                                build.load));
        } else if (!build.load.empty()) {
            const model_t stack = long_load(build.load, back, back + 10.5F, DECK_HEIGHT);
            // Two stacks lie side by side. A stack of planks or steel is 5 wide, so moving them by
            // 2.7 leaves 0.4 between them.
            model.add(stack.moved({-2.7F, 0, 0})).add(stack.moved({2.7F, 0, 0}));
        }
    }
    return model;
}

model_t aircraft(const build_t& build) {
    constexpr float AXIS = 4.2F;
    const bool is_jet = build.generation > 0;
    const float sweep = is_jet ? 6 : 1;
    const rgb_t skin = build.body == body_t::MAIL ? 0xF4D050 : is_jet ? WHITE : 0xD8DCE4;
    // For aircraft the load is not cargo in view but a sign for cabin windows. The text must match
    // the name of the passenger good in the vehicle table.
    const bool has_windows = build.load == "Passagiere";
    const paint_t fuselage = [=](const spot_t& spot) {
        if (between(spot.at.z, AXIS + 0.5F, AXIS + 1.4F) &&
            (spot.at.y > 10 || (has_windows && wrap(spot.at.y, 2) < 1.1F))) {
            return lamp(LAMP_WINDOW);
        }
        return between(spot.at.z, AXIS - 1, AXIS + 0.5F) ? owner_first(0.85F) : surface_t{skin};
    };
    // Holds one half of everything that comes in pairs: wing, tailplane, engine and wheel strut.
    // It is mirrored before the fuselage is added, so the fuselage exists only once.
    model_t wing;
    wing.prism_z({{0, -2}, {15, -sweep - 0.5F}, {15, 1.7F - sweep}, {0, 4.5F}}, AXIS - 1.4F, AXIS - 0.8F, ROOF_GREY,
                 0xD0D4DC);
    wing.prism_z({{0, -13}, {6, -13.5F}, {6, -12}, {0, -9.5F}}, AXIS + 0.6F, AXIS + 1, ROOF_GREY, 0xD0D4DC);
    wing.cylinder({5.5F, 0, AXIS - 1.6F}, {5.5F, 5, AXIS - 1.6F}, 1.2F, owner_first())
        .rod({3, 1, 0}, {3, 1, 3}, CHASSIS, 1.2F);
    if (!is_jet) {
        // A propeller is one slanted blade just ahead of the engine, which ends at y = 5. Its
        // middle, at x = 5.5 and a height of 2.6, lies on the engine's axis.
        wing.rod({3.5F, 5.3F, AXIS - 3.4F}, {7.5F, 5.3F, AXIS + 0.2F}, CHASSIS, 0.9F);
    }
    model_t model = wing.mirrored().add(wing).cylinder({0, -6, AXIS}, {0, 9, AXIS}, 2.2F, fuselage);
    model.ellipsoid({0, 9, AXIS}, {2.2F, 4.5F, 2.2F}, fuselage)
        .cone({0, -6, AXIS}, {0, -14, AXIS + 1}, 2.2F, 0.6F, fuselage);
    model.prism_x({{-14, AXIS + 1}, {-8.5F, AXIS + 1}, {is_jet ? -13.0F : -11.5F, AXIS + 7}, {-14.5F, AXIS + 7}}, -0.4F,
                  0.4F, owner_first(0.9F));
    return model.scaled(is_jet ? 1.1F : 0.9F);
}
