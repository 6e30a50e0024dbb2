/*
 * Carries the signals of old saved games over into present ones in two steps. rdwr() reads the
 * halves into the shared list `old_signals`, and laden_abschliessen() empties it again, matching
 * halves by position and building one signal_t for a pair. The second step needs the grounds and
 * tracks in place, because it looks up neighbours and track directions. Failures are logged and
 * posted as news, and do not stop the load.
 */
#include "map/old_blockmanager.h"

#include <algorithm>
#include <list>

#include "besch/roadsign_besch.h"
#include "display/colors.h"
#include "foundation/dataobj/loadsave.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/log.h"
#include "map/dings/signal.h"
#include "world/krvworld.h"

namespace {

constexpr const char* WHO = "old_blockmanager_t::laden_abschliessen()";

/// One half of an old signal pair. It is only ever loaded, and never stands on a ground.
class oldsignal_t final : public ding_t {
public:
    // The type comes from the caller, who has already read it from the file. The rest is read here
    // at once; the class is final, so the call reaches its own rdwr().
    oldsignal_t(karte_t* welt, loadsave_t& file, int type) : ding_t(welt), type(static_cast<int16_t>(type)) {
        set_flag(NOT_ON_MAP);
        rdwr(file);
    }

    typ get_typ() const override { return static_cast<typ>(type); }
    image_id_t get_image() const override { return NO_IMAGE; }

    void rdwr(loadsave_t& file) override {
        if (file.is_saving()) {
            dbg->fatal("oldsignal_t::rdwr()", "cannot be saved!");
        }
        ding_t::rdwr(file);
        uint8_t state = 0;
        file.rdwr_i8(block_end);
        // Read only to get past it in the file; the value is dropped.
        file.rdwr_i8(state);
        file.rdwr_i8(dir);
    }

    /// The half that only marked the end of a block showed nothing, and let no train pass.
    bool is_block_end() const { return block_end != 0; }
    ribi_t get_dir() const { return dir & RIBI_ALL; }

    // Type 96 gives PRE_SIGNAL without SIGNAL, 95 gives SIGNAL with CHOOSE, and other types give
    // plain SIGNAL.
    uint8_t get_besch_flags() const {
        constexpr int16_t OLD_CHOOSE_SIGNAL = 95;
        constexpr int16_t OLD_PRE_SIGNAL = 96;
        if (type == OLD_PRE_SIGNAL) {
            return roadsign_besch_t::PRE_SIGNAL;
        }
        return roadsign_besch_t::SIGNAL | (type == OLD_CHOOSE_SIGNAL ? roadsign_besch_t::CHOOSE : 0);
    }

private:
    int16_t type;
    uint8_t block_end = 0;
    ribi_t dir = RIBI_NONE;
};

/// The one read last comes first.
std::list<oldsignal_t> old_signals;

void post_problem(karte_t& welt, const std::string& text, koord3d pos) {
    welt.get_news().post_message(message_t::NEWS_PROBLEM, text, pos.get_2d(), COLOR_BLACK);
}

void report_unpaired(karte_t& welt, koord3d pos) {
    dbg->error(WHO, "old signal near (%i,%i) is unpaired!", pos.x, pos.y);
    post_problem(welt, translator::translate("Orphan signal during loading!"), pos);
}

/// Where a pair of old signals, or a lone one, meets its track.
struct signal_site_t {
    waytype_t waytype;
    grund_t* own_ground;
    grund_t* next_ground;
};

// Builds one signal from the halves and answers whether it now stands. If neither half shows,
// `dir` stays RIBI_NONE and nothing is built.
bool place_signal(karte_t& welt, const oldsignal_t& signal, const oldsignal_t* partner, const signal_site_t& site) {
    const bool partner_shows = partner && !partner->is_block_end();
    const uint8_t flags = (partner_shows ? *partner : signal).get_besch_flags();
    // Never null: a partner is found only on an existing next ground, and otherwise this is the
    // signal's own. `second` can be null, when the track has no neighbour.
    grund_t* const first = partner_shows ? site.next_ground : site.own_ground;
    grund_t* const second = partner_shows ? site.own_ground : site.next_ground;

    const auto has_plain_track = [&site](const grund_t* ground) {
        return ground && ribi_is_two_way(ground->get_way_ribi_unmasked(site.waytype));
    };
    grund_t* target = has_plain_track(first) ? first : nullptr;
    // With plain track on both grounds, `second` wins if this half shows and `first` if it only
    // marked a block's end. If just one ground has plain track, that one is taken.
    if (has_plain_track(second) && !(target && signal.is_block_end())) {
        target = second;
    }

    ribi_t dir = partner_shows ? partner->get_dir() : RIBI_NONE;
    if (!signal.is_block_end()) {
        // When both halves show, the signal faces both ways of the track; otherwise it takes the
        // direction of the half that shows.
        dir = partner_shows && target ? target->get_way_ribi_unmasked(site.waytype) : dir | signal.get_dir();
    }
    if (!target || dir == RIBI_NONE || target->is_full()) {
        dbg->warning(WHO, "could not restore old signal near (%i,%i), dir=%i", first->get_pos().x, first->get_pos().y,
                     dir);
        return false;
    }

    const roadsign_besch_t* besch = roadsign_t::find_besch(flags, site.waytype);
    if (!besch) {
        dbg->error(WHO, "no roadsign for way %x with type %d found!", to_underlying(site.waytype), flags);
        return false;
    }
    spieler_t* owner = target->get_way(site.waytype)->get_owner();
    return target->add_object(new signal_t(&welt, owner, target->get_pos(), dir, besch));
}

/// Converts the first signal of the list together with its partner, which leaves the list.
bool convert_first_signal(karte_t& welt) {
    const oldsignal_t& signal = old_signals.front();
    grund_t* ground = signal.get_ground();
    if (!ground) {
        report_unpaired(welt, signal.get_pos());
        return false;
    }
    const waytype_t waytype = ground->has_way(waytype_t::TRACK) ? waytype_t::TRACK : waytype_t::MONORAIL;
    const signal_site_t site{waytype, ground, ground->get_neighbour(waytype, koord_from_ribi(signal.get_dir()))};

    // Without a next ground nothing matches, and the signal counts as unpaired.
    const auto partner = std::ranges::find_if(old_signals, [&site](const oldsignal_t& other) {
        return site.next_ground && other.get_pos() == site.next_ground->get_pos();
    });
    if (partner == old_signals.end()) {
        report_unpaired(welt, signal.get_pos());
        // A lone half is reported but still converted if its track allows it.
        return place_signal(welt, signal, nullptr, site);
    }
    const bool is_placed = place_signal(welt, signal, &*partner, site);
    // Only after placing, which still reads the partner. Once erased, it is not converted a second
    // time.
    old_signals.erase(partner);
    return is_placed;
}

} // namespace

void old_blockmanager_t::rdwr(karte_t* welt, loadsave_t& file) {
    // Done before the version check, so that a newer file leaves nothing from an earlier load for
    // laden_abschliessen().
    old_signals.clear();
    if (file.get_version() >= save_version(0, 89, 0)) {
        return;
    }
    KRV_ASSERT(file.is_loading());

    int32_t blocks = 0;
    file.rdwr_i32(blocks);
    for (int32_t block = 0; block < blocks; ++block) {
        int32_t signals = 0;
        file.rdwr_i32(signals);
        for (int32_t i = 0; i < signals; ++i) {
            const int type = file.rd_obj_type();
            old_signals.emplace_front(welt, file, type);
        }

        // The vehicle data has no use here, but must be read past so that the next block starts at
        // the right place.
        if (file.get_version() <= save_version(0, 88, 5)) {
            file.skip_i32(2);
        } else {
            int16_t vehicle_count = 0;
            file.rdwr_i16(vehicle_count);
        }
    }
}

void old_blockmanager_t::laden_abschliessen(karte_t* welt) {
    int failures = 0;
    for (; !old_signals.empty(); old_signals.pop_front()) {
        if (!convert_first_signal(*welt)) {
            // Still the signal that failed, as the loop removes it only after this body.
            const koord3d pos = old_signals.front().get_pos();
            post_problem(*welt, translator::format("Error restoring old signal near (%i,%i)!", pos.x, pos.y), pos);
            ++failures;
        }
    }
    if (failures > 0) {
        dbg->warning(WHO, "failed on %d signal pairs.", failures);
    }
}
