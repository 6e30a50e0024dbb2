#pragma once

#include "besch/skin_besch.h"

enum class skin_kind_t : uint8_t { REFERENCED = 0, MENU = 1, CURSOR = 2, SYMBOL = 3, MISC = 4 };

/// The skins that the program uses by name. Each is null until a pak supplies it; skin_image() copes with that.
class skinverwaltung_t {
public:
    // Menu skins
    static inline const skin_besch_t* window_skin = nullptr;   ///< "WindowSkin"
    static inline const skin_besch_t* general_tools = nullptr; ///< "GeneralTools"
    static inline const skin_besch_t* simple_tools = nullptr;  ///< "SimpleTools"
    static inline const skin_besch_t* dialog_tools = nullptr;  ///< "DialogeTools"
    static inline const skin_besch_t* bar_tools = nullptr;     ///< "BarTools"

    // Cursors
    static inline const skin_besch_t* builder_cursor = nullptr;  ///< "Builder"
    static inline const skin_besch_t* general_cursors = nullptr; ///< "GeneralTools"
    static inline const skin_besch_t* marked_cursor = nullptr;   ///< "Marked"

    // Symbols
    static inline const skin_besch_t* seasons = nullptr;
    static inline const skin_besch_t* message_options = nullptr;
    static inline const skin_besch_t* color_options = nullptr;
    static inline const skin_besch_t* logo = nullptr;
    static inline const skin_besch_t* new_year = nullptr;
    static inline const skin_besch_t* new_world = nullptr;
    static inline const skin_besch_t* flags = nullptr;
    static inline const skin_besch_t* message = nullptr;
    static inline const skin_besch_t* electricity = nullptr;
    static inline const skin_besch_t* in_town = nullptr;
    static inline const skin_besch_t* passengers = nullptr; ///< "Passagiere"
    static inline const skin_besch_t* mail = nullptr;       ///< "Post"
    static inline const skin_besch_t* goods = nullptr;      ///< "Waren"

    // Images on the map
    static inline const skin_besch_t* power_dest = nullptr;
    static inline const skin_besch_t* power_source = nullptr;
    static inline const skin_besch_t* construction = nullptr;
    static inline const skin_besch_t* sidewalk = nullptr;

    // Cursors and symbols that a pak set may leave out
    static inline const skin_besch_t* big_logo = nullptr;
    static inline const skin_besch_t* mouse = nullptr;
    static inline const skin_besch_t* train_stop = nullptr;
    static inline const skin_besch_t* car_stop = nullptr;
    static inline const skin_besch_t* ship_stop = nullptr;
    static inline const skin_besch_t* bus_stop = nullptr;
    static inline const skin_besch_t* air_stop = nullptr;
    static inline const skin_besch_t* monorail_stop = nullptr;
    static inline const skin_besch_t* maglev_stop = nullptr;
    static inline const skin_besch_t* narrowgauge_stop = nullptr;
    static inline const skin_besch_t* tram_stop = nullptr;

    static bool register_besch(skin_kind_t kind, const skin_besch_t* skin);

    /// Ends the program when a skin of that kind is missing.
    static bool alles_geladen(skin_kind_t kind);

    /// The newest menu skin without a slot whose name begins with the first `length` characters of `name`.
    static const skin_besch_t* get_extra(const char* name, size_t length);
};
