// The list of all goods, with what they pay at a speed that the player chooses.

#include "besch/warenbauer.h"
#include "display/krvgraph16.h"
#include "foundation/dataobj/translator.h"
#include "foundation/utils/krvstring.h"
#include "gui/info/place_list.h"
#include "gui/krvwin.h"
#include "world/krvworld.h"

#include <tuple>

namespace {

// The order must agree with SORT_KEYS, so a new key needs the same place in both.
enum sort_key_t : uint8_t { BY_INDEX, BY_NAME, BY_REVENUE, BY_BONUS, BY_CATEGORY };
constexpr const char* SORT_KEYS[] = {"gl_btn_unsort", "gl_btn_sort_name", "gl_btn_sort_revenue", "gl_btn_sort_bonus",
                                     "gl_btn_sort_catg"};

constexpr int32_t EXPECTED_SPEED = 100;
/// From a revenue to the money that one unit earns over one tile.
constexpr double REVENUE_SCALE = 300000;

// The order and the speed live outside the window, so a list that is closed and opened again keeps
// the player's choices.
list_order_t goods_order;
/// In per cent of the speed that is expected today.
int32_t relative_speed = EXPECTED_SPEED;

int64_t revenue_of(const ware_besch_t& good) {
    // The rate is asked for by the difference from the expected speed: a relative speed of 120
    // passes 20, one of 80 passes -20.
    return good.get_revenue_rate(relative_speed - EXPECTED_SPEED);
}

/// The best paid goods come first in the ascending order.
int64_t sort_value(const ware_besch_t& good) {
    switch (goods_order.sortby) {
    case BY_INDEX:
        return good.get_index();
    case BY_REVENUE:
        return -revenue_of(good);
    case BY_BONUS:
        return -good.get_speedbonus();
    case BY_CATEGORY:
        return good.get_catg();
    // Sorting by name ends up here. All goods then have equal values, and the name, which is the
    // second part of the rank in rebuild, decides.
    default:
        return 0;
    }
}

/// One row for each good that pays anything.
class goods_stats_t : public text_list_t {
public:
    // Must run again after each change of speed, since the revenues and with them the order can
    // change.
    void rebuild() override {
        goods.clear();
        // The price itself is the condition, so goods with a price of 0 are left out.
        std::ranges::copy_if(warenbauer_t::get_goods(), std::back_inserter(goods), &ware_besch_t::get_price);
        const auto rank = [](const ware_besch_t* good) {
            // Goods with the same value, such as those of one category, are ordered by their
            // translated names.
            return std::tuple(sort_value(*good), std::string_view(translator::translate(good->get_name())));
        };
        goods_order.sort(goods, [&](const ware_besch_t* a, const ware_besch_t* b) { return rank(a) <=> rank(b); });
    }

    size_t get_row_count() const override { return goods.size(); }

private:
    void draw_row(size_t row, koord at) const override {
        const ware_besch_t& good = *goods[row];
        // For texts aligned to the right, x is the right edge of the column, so the numbers line
        // up at their ends.
        const auto write = [&](int x, std::string_view text, text_flags_t align) {
            display_text_clip(at.x + x, at.y, text, COLOR_TEXT, align);
        };
        display_bevel_box_clip(at.x + 2, at.y, 8, 8, COLOR_SHADOW, COLOR_HIGHLIGHT);
        display_fill_rect_clip(at.x + 3, at.y + 1, 6, 6, good.get_colour());
        write(14, translator::translate(good.get_name()), TEXT_LEFT);
        // The cast comes before the division to keep the fraction: a revenue of 150000 is shown as
        // 0.5 units of money and not as 0.
        write(130, money_to_text(static_cast<double>(revenue_of(good)) / REVENUE_SCALE), TEXT_RIGHT);
        write(155, format_text("%d%%", good.get_speedbonus()), TEXT_RIGHT);
        write(165, translator::translate(good.goods_category_name()), TEXT_LEFT);
        write(310, format_text("%dKg", good.get_weight_per_unit()), TEXT_RIGHT);
    }

    std::vector<const ware_besch_t*> goods;
};

/// The goods list under two arrows that choose the speed at which the revenues are reckoned.
class goods_frame_t : public sorted_list_frame_t {
public:
    explicit goods_frame_t(karte_t* welt)
        : sorted_list_frame_t("gl_title", std::make_unique<goods_stats_t>(), goods_order, SORT_KEYS, LIST_POS),
          welt(welt) {
        add_speed_arrow(slower_button, button_t::REPEAT_ARROW_LEFT, 264, -1);
        add_speed_arrow(faster_button, button_t::REPEAT_ARROW_RIGHT, 294, 1);
        speed_label.init("", {289, 2}, COLOR_WHITE, gui_label_t::align_t::RIGHT);
        add_komponente(&speed_label);

        const int count = warenbauer_t::get_count();
        set_min_windowsize({USUAL_SIZE.x, 158});
        set_resizemode(resize_mode_t::VERTICAL);
        set_windowsize({USUAL_SIZE.x, count < MAX_GOODS_AT_OPENING ? LINE_HEIGHT * count + 123 : 202});
        resize({0, 0});
    }

    const char* get_help_file() const override { return "goods_filter.txt"; }

    void draw(koord pos, koord size) override {
        // The label shows the difference from the expected speed, so 100 appears as 0 and 85 as
        // -15. It is set on each draw because the arrows change only the variable.
        speed_label.set_plain_text(std::to_string(relative_speed - EXPECTED_SPEED));
        sorted_list_frame_t::draw(pos, size);

        using enum waytype_t;
        const auto kmh = [&](waytype_t waytype) {
            // Widening to 64 bits first keeps the product from overflowing, and multiplying before
            // dividing loses only the last fraction: 75 km/h at 110 per cent gives 8250 / 100 =
            // 82.
            return int64_t{welt->get_speedbonus_speed(waytype)} * relative_speed / EXPECTED_SPEED;
        };
        const koord at = pos + koord(11, TITLE_BAR_HEIGHT);
        display_multiline_text(
            at.x, at.y + 2,
            translator::format("Speedbonus\nroad %i km/h, rail %i km/h\nships %i km/h, planes %i km/h.", kmh(ROAD),
                               kmh(TRACK), kmh(WATER), kmh(AIR)),
            COLOR_WHITE);
        display_multiline_text(
            at.x, at.y + 34,
            translator::format("tram %i km/h, monorail %i km/h\nmaglev %i km/h, narrowgauge %i km/h.", kmh(TRAM),
                               kmh(MONORAIL), kmh(MAGLEV), kmh(NARROWGAUGE)),
            COLOR_WHITE);
    }

private:
    static constexpr koord LIST_POS{0, 90};
    static constexpr int MAX_GOODS_AT_OPENING = 30;

    void add_speed_arrow(button_t& arrow, int type, int x, int step) {
        arrow.init(type, "", {x, 2}, {ARROW_SIZE, BUTTON_HEIGHT});
        // The step is captured by value, because the action runs long after this method has
        // returned.
        arrow.on_action([this, step] {
            // The speed stops at 1 per cent, which the label shows as -99, so it never reaches
            // zero or turns negative.
            relative_speed = std::max(relative_speed + step, 1);
            list->rebuild();
        });
        add_komponente(&arrow);
    }

    karte_t* welt;
    button_t slower_button;
    button_t faster_button;
    gui_label_t speed_label;
};

} // namespace

void open_goods_list(karte_t* welt) {
    open_window<goods_frame_t>(MAGIC_GOODS_LIST, welt);
}
