#pragma once

#include <vector>

#include "foundation/types.h"
#include "gui/widgets/action_listener.h"
#include "gui/widgets/gui_komponente.h"

/// A grid of images, each with a number and two colour bars. Reports the index of a clicked cell.
/// The cells belong to the window that shows the list.
class gui_image_list_t : public gui_action_creator_t, public gui_komponente_t {
public:
    static constexpr color_t NO_BAR = 255;
    static constexpr int BORDER = 4;

    struct cell_t {
        const void* subject = nullptr; // for the owner's own use
        image_id_t image = NO_IMAGE;   // a cell without an image cannot be picked
        int16_t count = 0;             // shown when positive; negative leaves the cell empty
        color_t left_color = NO_BAR;
        color_t right_color = NO_BAR;
    };

    explicit gui_image_list_t(const std::vector<cell_t>* images) : images(images) {}

    void set_grid(koord cell_size) { grid = cell_size; }
    /// Where an image is drawn inside its cell.
    void set_placement(koord offset) { placement = offset; }
    /// False fills column by column.
    void set_use_rows(bool rows) { use_rows = rows; }
    void set_player_nr(int new_player_nr) { player_nr = new_player_nr; }

    /// Keeps the width and takes the height that the cells need.
    void recalc_size();
    /// The cell at a screen position when the list is drawn at `offset`, or -1.
    int index_at(koord offset, int x, int y) const;

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord offset) override;

private:
    int columns() const;
    int rows() const;
    void draw_cell(const cell_t& cell, int x, int y, bool highlighted) const;

    const std::vector<cell_t>* images;
    koord grid{16, 16};
    koord placement{16, 16};
    bool use_rows = true;
    int player_nr = 0;
};
