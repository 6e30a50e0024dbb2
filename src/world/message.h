#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "display/colors.h"
#include "foundation/dataobj/koord.h"
#include "foundation/types.h"

class karte_t;

/// The world's news list. Four masks, one bit for each type, decide whether a message runs on the ticker, opens a
/// window or is ignored; what is not ignored is also kept for the mailbox.
class message_t {
public:
    /// The number of a type is its bit in the masks.
    enum type_t : uint8_t {
        NEWS_GENERAL = 0,
        NEWS_COMPETITOR = 1,
        NEWS_CITY = 2,
        NEWS_CONVOY_STUCK = 3,
        NEWS_INDUSTRY = 4,
        NEWS_ATTRACTION = 5,
        NEWS_VEHICLE = 6, ///< new and retired vehicles and ways, speed records
        NEWS_HALT_FULL = 7,
        NEWS_PROBLEM = 8,
        NEWS_WARNING = 9,
        NEWS_TYPE_COUNT
    };

    static constexpr size_t MAX_TEXT_LENGTH = 255;

    static constexpr uint32_t bit_of(type_t type) { return uint32_t{1} << type; }

    /// The colour argument that stands for the colour of the player in `slot`.
    static constexpr uint16_t player_colour(int slot) { return static_cast<uint16_t>(PLAYER_COLOR_FLAG | slot); }

    struct node {
        std::string text;
        koord pos; ///< invalid when the message names no place
        uint16_t colour;
        image_id_t image;
        int32_t month; ///< the absolute month in which it was posted
    };

    struct type_masks_t {
        uint32_t ticker = 0;
        uint32_t window = 0;      ///< a window that stays open
        uint32_t auto_window = 0; ///< a window that closes by itself
        uint32_t ignore = 0;
    };

    explicit message_t(karte_t* welt);

    void post_message(type_t type, std::string_view text, koord pos, uint16_t colour, image_id_t image = NO_IMAGE);

    const type_masks_t& get_type_masks() const { return masks; }
    void set_type_masks(const type_masks_t& new_masks) { masks = new_masks; }

    /// Newest first. Posting leaves references to the older messages valid.
    const std::deque<node>& get_messages() const { return messages; }
    size_t get_count() const { return messages.size(); }

    /// `bound` is the largest x of the turned map.
    void rotate90(int16_t bound);
    void clear() { messages.clear(); }

private:
    bool repeats_recent_message(const node& message) const;

    karte_t* welt;
    type_masks_t masks;
    std::deque<node> messages;
};
