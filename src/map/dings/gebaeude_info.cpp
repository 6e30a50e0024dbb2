// What a building tells the player.

#include <cstring>

#include "besch/haus_besch.h"
#include "economy/krvcity.h"
#include "economy/krvfab.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/text_buffer.h"
#include "gui/windows.h"
#include "map/dings/gebaeude.h"
#include "world/krvworld.h"
#include "world/umgebung.h"

namespace {

/// The window breaks lines itself, so only the breaks between paragraphs stay.
std::string join_lines(std::string text) {
    // A break followed by another is kept and both are passed over: "a\nb\n\nc" becomes "a
    // b\n\nc". A break at the very end reads the string's terminating null and becomes a space.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        if (text[at + 1] == '\n') {
            ++at;
        } else {
            text[at] = ' ';
        }
    }
    return text;
}

const char* generic_name(const haus_besch_t& besch) {
    switch (besch.get_type()) {
    case building_type_t::RESIDENTIAL:
        return translator::translate("residential house");
    case building_type_t::COMMERCIAL:
        return translator::translate("shops and stores");
    case building_type_t::INDUSTRIAL:
        return translator::translate("industrial building");
    default:
        return besch.get_name();
    }
}

void append_years(text_buffer_t& buf, const haus_besch_t& besch) {
    buf.append(translator::translate("\nBauzeit von"));
    // Dates count months from year 0, so 23160 gives 1930.
    buf.append(besch.get_intro_date() / MONTHS_PER_YEAR);
    // The default retirement date means that no end is set, so no year is shown for it.
    if (besch.get_retire_date() != lifetime_t::DEFAULT_RETIRE_DATE) {
        buf.append(translator::translate("\nBauzeit bis"));
        buf.append(besch.get_retire_date() / MONTHS_PER_YEAR);
    }
    buf.append("\n");
}

} // namespace

const char* gebaeude_t::get_name() const {
    if (const fabrik_t* factory = get_fab()) {
        return factory->get_name();
    }
    // The subtype counts only for special buildings. Others are treated as NONE and get the
    // general name.
    switch (get_besch()->get_type() == building_type_t::SPECIAL ? get_besch()->get_subtype()
                                                                : building_subtype_t::NONE) {
    case building_subtype_t::CITY_ATTRACTION:
        return "Besonderes Gebaeude";
    case building_subtype_t::LAND_ATTRACTION:
        return "Sehenswuerdigkeit";
    case building_subtype_t::MONUMENT:
        return "Denkmal";
    case building_subtype_t::TOWNHALL:
        return "Rathaus";
    default:
        return "Gebaeude";
    }
}

void gebaeude_t::info_text(text_buffer_t& buf) const {
    ding_t::info_text(buf);
    // A factory describes itself, and nothing about the single building follows.
    if (const fabrik_t* factory = get_fab()) {
        factory->info_text(buf);
        return;
    }
    if (show_pit) {
        buf.printf("%s\n", translator::translate("Baustelle"));
        return;
    }

    const haus_besch_t& besch = *get_besch();
    append_description(buf);
    if (const stadt_t* city = get_stadt()) {
        buf.append(translator::format("Town: %s\n", city->get_name()));
    }
    if (!besch.is_station_or_depot()) {
        buf.printf("%s: %d\n", translator::translate("Passagierrate"), get_passenger_level());
        buf.printf("%s: %d\n", translator::translate("Postrate"), get_mail_level());
    }
    append_years(buf, besch);
    if (!get_owner()) {
        buf.printf("\n%s: ", translator::translate("Wert"));
        // The minus sign turns the removal cost, held as a negative amount, into a positive value.
        // With a cost of -100000 cents and 100 cents to the unit, level 2 gives 3 * -100000 / -100
        // = 3000.
        buf.append((besch.get_level() + 1) * welt->get_settings().cost_multiply_remove_haus / -CENTS_PER_UNIT);
        buf.append("$\n");
    }
    if (const char* author = besch.get_author(); author && *author) {
        buf.append("\n" + translator::format("Constructed by %s", author));
    }
}

void gebaeude_t::append_description(text_buffer_t& buf) const {
    const char* name = get_besch()->get_name();
    if (*name) {
        const char* translated = translator::translate(name);
        // A translation equal to the name itself counts as missing, and the general name for the
        // building's type is shown instead.
        buf.append(std::strcmp(translated, name) != 0 ? join_lines(translated) : generic_name(*get_besch()));
        buf.append("\n\n");
    }
}

void gebaeude_t::zeige_info() {
    // Any other tile passes the click on to the origin tile, so the whole building answers as one.
    // If no ground lies at the origin's height, the top ground of that square is tried.
    if (const koord offset = tile->get_offset(); offset != koord(0, 0)) {
        const koord3d origin = get_pos() - offset;
        const grund_t* ground =
            welt->ground_at(origin) ? welt->ground_at(origin) : welt->top_ground_at(origin.get_2d());
        if (gebaeude_t* first_tile = ground ? ground->find<gebaeude_t>() : nullptr) {
            first_tile->zeige_info();
        }
        return;
    }
    if (fabrik_t* factory = get_fab()) {
        factory->zeige_info();
        return;
    }

    // Counted before anything opens: an unchanged count afterwards means that no new window
    // appeared, as when it was open already.
    const int windows_before = window_count();
    // Headquarters come before the test for an info window, so their finance window does not
    // depend on it.
    if (is_headquarters()) {
        if (spieler_t* owner = get_owner()) {
            open_finance_window(owner);
        }
    } else if (!get_besch()->has_info_window()) {
        return;
    } else if (!is_town_hall()) {
        ding_t::zeige_info();
        return;
    } else if (stadt_t* city = welt->find_nearest_city(get_pos().get_2d())) {
        open_city_info(city);
    }
    // A second click shows the building behind the company or the town.
    if (umgebung_t::townhall_info && window_count() == windows_before) {
        ding_t::zeige_info();
    }
}
