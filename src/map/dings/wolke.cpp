/*
 * Animates puffs of smoke and reads the smoke records of old saved games. Skins are kept in one
 * shared list, and a cloud stores only an index into it. sync_step advances the age, from which
 * both the image and the height follow. Objects made from a saved record are flagged NOT_ON_MAP,
 * so their destructors search no ground.
 */
#include "map/dings/wolke.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "besch/skin_besch.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/utils/log.h"
#include "world/krvworld.h"

namespace {

constexpr uint32_t LIFETIME_MS = 2500;
constexpr int MS_PER_PIXEL_OF_RISE = 256;
constexpr int START_ABOVE_SOURCE = 8;

std::vector<const skin_besch_t*> smoke_skins;

/// The number of registered skins when there is none of that name.
size_t index_by_name(const skin_besch_t& skin) {
    const auto is_it = [&](const skin_besch_t* other) {
        return other == &skin || std::strcmp(other->get_name(), skin.get_name()) == 0;
    };
    return std::ranges::find_if(smoke_skins, is_it) - smoke_skins.begin();
}

} // namespace

bool wolke_t::register_besch(const skin_besch_t* besch) {
    const size_t index = index_by_name(*besch);
    // A known name replaces its skin in place, so indices held by clouds stay valid. A new name
    // yields the current size as index, and the list grows by one.
    smoke_skins.resize(std::max(smoke_skins.size(), index + 1));
    smoke_skins[index] = besch;
    return true;
}

wolke_t::wolke_t(karte_t* welt, const skin_besch_t* besch, koord3d pos, int xoff, int yoff)
    : ding_t(welt, pos), base_yoffset(static_cast<int8_t>(std::clamp(yoff - START_ABOVE_SOURCE, INT8_MIN, INT8_MAX))),
      besch_index(static_cast<uint16_t>(index_by_name(*besch))) {
    KRV_ASSERT(besch_index < smoke_skins.size());
    const uint32_t images = std::max<uint32_t>(besch->get_image_count(), 1);
    // With 5 images each lasts 500 ms. The lower bound of 1 matters because get_image divides by
    // this value.
    image_time = static_cast<uint16_t>(std::max<uint32_t>(LIFETIME_MS / images, 1));
    set_xoff(xoff);
    set_yoff(base_yoffset);
}

wolke_t::wolke_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    rdwr(file);
    set_flag(NOT_ON_MAP);
}

wolke_t::~wolke_t() {
    mark_image_dirty(get_image());
}

image_id_t wolke_t::get_image() const {
    return besch_index < smoke_skins.size() ? smoke_skins[besch_index]->get_image_nr(age / image_time) : NO_IMAGE;
}

int wolke_t::risen_yoff() const {
    // At an age of 1000 ms the rise is 3, so a base offset of -10 becomes -13.
    return base_yoffset - age / MS_PER_PIXEL_OF_RISE;
}

bool wolke_t::sync_step(uint32_t delta_ms) {
    // The destructor wipes the image that was shown last.
    if (delta_ms > LIFETIME_MS - age) {
        return false;
    }
    const image_id_t old_image = get_image();
    age = static_cast<uint16_t>(age + delta_ms);
    if (risen_yoff() != get_yoff() || get_image() != old_image) {
        if (!has_flag(DIRTY)) {
            mark_image_dirty(old_image);
        }
        // Follows the marking, which needs the offset at which the old image was shown.
        set_yoff(risen_yoff());
        set_flag(DIRTY);
    }
    return true;
}

void wolke_t::cleanup(spieler_t* /*player*/) {
    welt->unregister_sync_object(this);
}

void wolke_t::rotate90() {
    // The rise is a height and must not be turned into a sideways shift, so the base sees 0 and
    // the offset is derived from the age afterwards.
    set_yoff(0);
    ding_t::rotate90();
    set_yoff(risen_yoff());
}

void wolke_t::rdwr(loadsave_t& file) {
    KRV_ASSERT(file.is_loading());
    ding_t::rdwr(file);
    int32_t unused = 0;
    // The values are dropped; reading them moves the file on to the next record.
    file.rdwr_i32(unused);
    file.rdwr_i16(unused);
    file.rdwr_i16(unused);
}

async_wolke_t::async_wolke_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    ding_t::rdwr(file);
    file.skip_i32();
    set_flag(NOT_ON_MAP);
}

raucher_t::raucher_t(karte_t* welt, loadsave_t& file) : ding_t(welt) {
    ding_t::rdwr(file);
    std::string unused;
    file.rdwr_str(unused);
    set_flag(NOT_ON_MAP);
}
