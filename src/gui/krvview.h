#pragma once

class karte_t;

/// The main view: draws the isometric map between the menu bar and the bottom bars.
/// The main program owns it and lends it to the world.
class map_view_t {
public:
    explicit map_view_t(karte_t* welt) : welt(welt) {}

    /// With `force`, or when the world asks for it, the whole screen is copied at the next flush.
    void display(bool force);

private:
    karte_t* welt;
};
