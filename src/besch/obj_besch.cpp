/*
 * Reads texts and images out of child records. A missing child or one of another kind yields the
 * fallback, null, 0 or no image, so callers need not check the slots first.
 */
#include "besch/obj_besch.h"

#include "besch/skin_besch.h"
#include "besch/text_besch.h"

const char* obj_besch_t::get_text_child(size_t index, const char* fallback) const {
    const text_besch_t* const text = get_child<text_besch_t>(index);
    return text != nullptr ? text->get_text() : fallback;
}

const bild_besch_t* obj_besch_t::get_listed_bild(size_t index, size_t entry) const {
    const bildliste_besch_t* const list = get_child<bildliste_besch_t>(index);
    return list != nullptr ? list->get_bild(entry) : nullptr;
}

uint16_t obj_besch_t::get_list_length(size_t index) const {
    const bildliste_besch_t* const list = get_child<bildliste_besch_t>(index);
    return list != nullptr ? list->get_count() : 0;
}

image_id_t obj_besch_t::get_listed_image(size_t index, size_t entry) const {
    return image_number_of(get_listed_bild(index, entry));
}

// The fallback works entry by entry, so a winter list with gaps still shows summer images in those
// places.
image_id_t obj_besch_t::get_seasonal_image(size_t summer_index, size_t winter_index, size_t entry, bool winter) const {
    const image_id_t winter_image = winter ? get_listed_image(winter_index, entry) : NO_IMAGE;
    return winter_image != NO_IMAGE ? winter_image : get_listed_image(summer_index, entry);
}

// The skin comes from the derived class and may be null, which is passed on to skin_image
// unchecked.
image_id_t buildable_besch_t::get_cursor_image() const {
    return skin_image(get_cursor_skin(), skin_besch_t::CURSOR_IMAGE);
}

image_id_t buildable_besch_t::get_icon_image() const {
    return skin_image(get_cursor_skin(), skin_besch_t::ICON_IMAGE);
}
