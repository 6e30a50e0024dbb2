#pragma once

#include <array>
#include <unordered_set>

#include "foundation/dataobj/ribi.h"
#include "map/krvdings.h"
#include "world/sync_steppable.h"

class fabrik_t;
class powernet_t;

/// One square of power line. Nets are not saved: a new or loaded line joins its neighbours in laden_abschliessen.
class leitung_t : public ding_t {
public:
    /// North, south, east, west; null where no line connects.
    using neighbours_t = std::array<leitung_t*, 4>;

    static fabrik_t* find_factory_next_to(koord pos);

    leitung_t(karte_t* welt, koord3d pos, spieler_t* owner);
    leitung_t(karte_t* welt, loadsave_t& file);
    ~leitung_t() override;

    ribi_t get_ribi() const { return ribi; }
    /// Null until the line is joined.
    powernet_t* get_net() const { return net; }

    neighbours_t get_neighbours() const;
    /// Gives this line, and every line reached from it, the net.
    void replace_net(powernet_t* new_net);
    void join_nets();
    void connect_neighbours();
    virtual void calc_image();

    void cleanup(spieler_t* player) override;
    const char* get_name() const override { return "Leitung"; }
    typ get_typ() const override { return typ::POWER_LINE; }
    void rotate90() override;
    image_id_t get_image() const override { return image; }
    void rdwr(loadsave_t& file) override;
    void laden_abschliessen() override;
    void info_text(text_buffer_t& buf) const override;

protected:
    void set_image(image_id_t new_image);
    void append_power(text_buffer_t& buf) const;
    void append_net(text_buffer_t& buf) const;

private:
    friend class powernet_t;

    void set_net(powernet_t* new_net);
    void split_net();
    image_id_t turned_image(ribi_t old_ribi) const;

    ribi_t ribi = RIBI_NONE;
    bool maintenance_booked = false;
    image_id_t image = NO_IMAGE;
    powernet_t* net = nullptr;
};

/// Where a power line meets a factory. A transformer that has lost its factory goes in its next sync step.
class transformer_t : public leitung_t, public sync_steppable {
public:
    ~transformer_t() override;

    fabrik_t* get_fab() const { return fab; }
    void set_fab(fabrik_t* factory) { fab = factory; }
    /// Cuts every transformer off from a factory that is being destroyed.
    static void forget_factory(const fabrik_t* factory);

    void calc_image() override { show_activity(false); }
    void laden_abschliessen() override;

protected:
    /// Charges the owner the price of a transformer.
    transformer_t(spieler_t* owner, karte_t* welt, koord3d pos);
    transformer_t(karte_t* welt, loadsave_t& file);

    void show_activity(bool active);

    fabrik_t* fab = nullptr;

private:
    static inline std::unordered_set<transformer_t*> all_transformers;

    bool is_working = false; ///< in the sync list, with its maintenance booked
};

/// Feeds what a power plant produces into the net.
class pumpe_t final : public transformer_t {
public:
    pumpe_t(spieler_t* owner, karte_t* welt, koord3d pos) : transformer_t(owner, welt, pos) {}
    pumpe_t(karte_t* welt, loadsave_t& file) : transformer_t(welt, file) {}
    ~pumpe_t() override;

    typ get_typ() const override { return typ::POWER_FEEDER; }
    bool sync_step(uint32_t delta_ms) override;
};

/// Draws from the net what a factory wants, and books the revenue to its owner.
class senke_t final : public transformer_t {
public:
    senke_t(spieler_t* owner, karte_t* welt, koord3d pos) : transformer_t(owner, welt, pos) {}
    senke_t(karte_t* welt, loadsave_t& file) : transformer_t(welt, file) {}
    ~senke_t() override;

    typ get_typ() const override { return typ::POWER_CONSUMER; }
    void info_text(text_buffer_t& buf) const override;
    bool sync_step(uint32_t delta_ms) override;

private:
    void book_revenue();

    uint32_t supplied_sum = 1;
    uint32_t wanted_sum = 1;
};
