#pragma once

#include <string>

#include "gui/gui_fenster.h"
#include "gui/widgets/gui_container.h"

class spieler_t;

/// The base of nearly every window: a titled frame around one container. Components are members of the derived
/// window and are placed relative to the first pixel below the title bar.
class gui_frame_t : public gui_fenster_t {
public:
    /// `name` is a translation key; the title bar takes the owner's colour.
    explicit gui_frame_t(std::string name, const spieler_t* owner = nullptr);

    /// The component added last lies underneath the others.
    void add_komponente(gui_komponente_t* component) { container.add_komponente(component); }
    void remove_komponente(gui_komponente_t* component) { container.remove_komponente(component); }
    void remove_all() { container.remove_all(); }
    void set_focus(gui_komponente_t* component) { container.set_focus(component); }
    gui_komponente_t* get_focus() const { return container.get_focus(); }

    /// Copied: set it again when the source changes.
    void set_name(std::string new_name) { name = std::move(new_name); }
    void set_owner(const spieler_t* new_owner) { owner = new_owner; }
    const spieler_t* get_owner() const { return owner; }
    void set_min_windowsize(koord new_size) { min_windowsize = new_size; }
    koord get_min_windowsize() const { return min_windowsize; }
    void set_resizemode(resize_mode_t mode) { resize_mode = mode; }
    /// The next drawing copies the whole window to the screen.
    void mark_dirty() { dirty = true; }

    /// Windows override either of these to lay out their components, and call the base first.
    virtual void resize(koord delta);
    virtual void set_windowsize(koord new_size);

    resize_mode_t get_resizemode() const override { return resize_mode; }
    const char* get_title() const override { return name.c_str(); }
    flagged_color_t get_title_color() const override;
    koord get_windowsize() const override { return windowsize; }
    /// The size below the title bar.
    koord get_client_size() const { return koord(windowsize.x, windowsize.y - TITLE_BAR_HEIGHT); }

    void infowin_event(const ui_event_t* ev) override;
    void draw(koord pos, koord size) override;

protected:
    /// How high a window may make itself, so that it stays clear of the bars at the screen's edges.
    static int max_automatic_height();

private:
    gui_container_t container;
    std::string name;
    koord windowsize{200, 100};
    koord min_windowsize{0, 0};
    resize_mode_t resize_mode = resize_mode_t::FIXED;
    const spieler_t* owner;
    bool dirty = true;
};
