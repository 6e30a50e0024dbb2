/*
 * Turns sound file names into sample numbers and keeps them for playback. init() has to run first:
 * until then lookups give NO_SOUND and registrations are refused. It fills the numbered slots from
 * "sound.tab" and loads the ambient sounds; descriptions registered afterwards may replace the
 * lower slots. All loading goes through get_sound_id(), which remembers each sample by name.
 */
#include "besch/sound_besch.h"

#include <array>
#include <map>

#include "besch/grund_besch.h"
#include "foundation/dataobj/tabfile.h"
#include "foundation/utils/format.h"
#include "foundation/utils/krvstring.h"
#include "foundation/utils/log.h"
#include "foundation/utils/paths.h"
#include "foundation/utils/utf8.h"
#include "platform/krvsys.h"

namespace {

constexpr int SLOT_COUNT = 16;
/// The slots above belong to the game's own sounds, which only "sound.tab" may set.
constexpr int LAST_PAK_SLOT = 8;

template <size_t COUNT>
constexpr std::array<sound_id_t, COUNT> no_sounds() {
    std::array<sound_id_t, COUNT> sounds{};
    // Zero can be a real sample number, so the zeroed array has to be overwritten.
    sounds.fill(NO_SOUND);
    return sounds;
}

bool sound_on = false;
std::string sound_folder;
std::map<std::string, sound_id_t> sample_of_name;
std::array<sound_id_t, SLOT_COUNT> slots = no_sounds<SLOT_COUNT>();
std::array<sound_id_t, CLIMATE_COUNT> climate_sounds = no_sounds<CLIMATE_COUNT>();
sound_id_t beach_sound = NO_SOUND;
sound_id_t forest_sound = NO_SOUND;

void read_sound_table() {
    tab_reader_t reader;
    tab_record_t record;
    if (!reader.open(sound_folder + "sound.tab") || !reader.read(record)) {
        return;
    }
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const char* const name = skip_blanks(record.get_string(format_text("sound[%i]", slot)));
        // A slot with a blank entry keeps the value it had.
        if (*name != '\0' && utf8_is_ascii(*name)) {
            slots[slot] = sound_besch_t::get_sound_id(name);
        }
    }
}

} // namespace

sound_besch_t::sound_besch_t(std::string file_name, int16_t compatibility_number)
    : file_name(std::move(file_name)), compatibility_number(compatibility_number) {}

void sound_besch_t::init() {
    // The flag and the folder must be set before the table is read, since get_sound_id() depends
    // on both.
    sound_on = true;
    sound_folder = paths::pak_dir() + "sound/";
    read_sound_table();
    beach_sound = get_sound_id("beaches.wav");
    forest_sound = get_sound_id("forest.wav");
    for (int climate = 0; climate < CLIMATE_COUNT; ++climate) {
        climate_sounds[climate] = get_sound_id(format_text("%s.wav", grund_besch_t::get_climate_name(climate)));
    }
}

bool sound_besch_t::register_besch(const sound_besch_t& besch) {
    if (!sound_on) {
        return false;
    }
    const sound_id_t sample = get_sound_id(besch.file_name);
    // Numbers 0 to 8 pass; 9, the click sound, is refused.
    if (sample == NO_SOUND || besch.compatibility_number < 0 || besch.compatibility_number > LAST_PAK_SLOT) {
        dbg->warning("sound_besch_t::get_sound_id()", "failed to register sound %s internal id %i",
                     besch.file_name.c_str(), besch.compatibility_number);
        return false;
    }
    slots[besch.compatibility_number] = sample;
    return true;
}

sound_id_t sound_besch_t::get_sound_id(const std::string& name) {
    if (!sound_on || name.empty()) {
        return NO_SOUND;
    }
    if (const auto known = sample_of_name.find(name); known != sample_of_name.end()) {
        return known->second;
    }
    // A name that fails the path check is not loaded and is reported like a missing file.
    const int sample = paths::stays_inside(name) ? dr_load_sample(sound_folder + name) : -1;
    if (sample < 0) {
        dbg->warning("sound_besch_t::get_sound_id()", "sound \"%s\" not found", name.c_str());
        // Failures are not remembered, so the next request for this name tries the file and warns
        // again.
        return NO_SOUND;
    }
    return sample_of_name[name] = static_cast<sound_id_t>(sample);
}

sound_id_t sound_besch_t::get_compatible_sound_id(int slot) {
    // The mask keeps the index within the array: 16 wraps to 0 and -1 to 15. This works only while
    // SLOT_COUNT is a power of two.
    return slots[slot & (SLOT_COUNT - 1)];
}

sound_id_t sound_besch_t::get_beach_sound() {
    return beach_sound;
}

sound_id_t sound_besch_t::get_forest_sound() {
    return forest_sound;
}

sound_id_t sound_besch_t::get_climate_sound(int climate) {
    return climate >= 0 && climate < CLIMATE_COUNT ? climate_sounds[climate] : NO_SOUND;
}
