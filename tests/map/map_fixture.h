#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "besch/weg_besch.h"
#include "construction/bauer/wegbauer.h"
#include "economy/player/spieler.h"
#include "foundation/dataobj/loadsave.h"
#include "support/game_test.h"
#include "support/scratch_folder.h"
#include "transport/vehicle/vehikel_basis.h"
#include "world/krvworld.h"

/// The binary form of a record, written out field by field.
class record_t {
public:
    record_t& i8(int value) { return number(value, 1); }
    record_t& i16(int value) { return number(value, 2); }
    record_t& i32(int value) { return number(value, 4); }
    record_t& flag(bool value) { return i8(value ? '1' : '0'); }
    record_t& text(std::string_view value) {
        i16(static_cast<int>(value.size()));
        bytes += value;
        return *this;
    }
    /// A position as games before 0.99.5 stored it.
    record_t& old_pos(koord3d pos) { return i16(pos.x).i16(pos.y).i16(pos.z * 16); }
    /// The part that every object begins with, as it is stored now.
    record_t& object(int owner = PLAYER_NOBODY) { return i8(0).i8(0).i8(owner); }
    record_t& way_statistics() { return i32(0).i32(0).i32(0).i32(0); }

    std::string bytes;

private:
    record_t& number(int value, int size) {
        for (int byte = 0; byte < size; ++byte) {
            bytes += static_cast<char>(value >> 8 * byte);
        }
        return *this;
    }
};

/// A vehicle that stands where it is put.
class parked_vehicle_t final : public vehikel_basis_t {
public:
    parked_vehicle_t(karte_t* welt, waytype_t waytype, ribi_t heading = RIBI_EAST)
        : vehikel_basis_t(welt), waytype(waytype) {
        direction = heading;
        set_flag(NOT_ON_MAP);
    }

    typ get_typ() const override { return typ::CITY_CAR; }
    waytype_t get_waytype() const override { return waytype; }
    void calc_bild() override {}

private:
    bool hop_allowed() override { return false; }
    void hop_tile() override {}

    waytype_t waytype;
};

/// Works on the map directly, below the tools and the builders.
class MapTest : public FlatWorld {
protected:
    grund_t* surface(koord square) const { return welt->top_ground_at(square); }
    koord3d on_surface(koord square) const { return surface(square)->get_pos(); }

    weg_t* lay(koord square, const char* name, ribi_t ribi) const {
        const weg_besch_t* besch = wegbauer_t::get_desc(name);
        weg_t* way = weg_t::create_for_waytype(besch->get_waytype());
        way->set_besch(besch);
        surface(square)->neuen_weg_bauen(way, ribi, player());
        return way;
    }

    /// Adds a new object to the ground at its position and finishes it, as the builders do.
    template <class T>
    T* put(T* object) const {
        object->get_ground()->add_object(object);
        object->laden_abschliessen();
        object->calc_bild();
        return object;
    }

    /// Advances what moves in real time, and nothing else.
    void sync(uint32_t ms) const { welt->sync_step(ms, true, false); }

    loadsave_t& open_record(const record_t& record, const std::string& version = "0.102.2") {
        EXPECT_TRUE(file.rd_open(folder.write("record", "Kervaline " + version + "binstarter\n" + record.bytes)));
        return file;
    }

    /// Replaces a square by the one that the record describes, which must be read to its end.
    grund_t* load_square(koord square, const record_t& record, const std::string& version = "0.102.2") {
        planquadrat_t& tile = *welt->tile_at(square);
        tile = planquadrat_t();
        tile.rdwr(open_record(record, version), welt, square);
        EXPECT_TRUE(file.is_eof());
        for (grund_t* ground : tile.get_grounds()) {
            ground->laden_abschliessen();
        }
        return tile.get_karten_boden();
    }

    /// The record that `thing` writes, without the file's header.
    std::string saved(auto& thing, auto... arguments) {
        EXPECT_TRUE(file.wr_open(folder.path("record"), loadsave_t::BINARY, "starter/"));
        thing.rdwr(file, arguments...);
        file.close();
        const std::string bytes = folder.read("record");
        return bytes.substr(bytes.find('\n') + 1);
    }

    std::string saved_square(koord square) { return saved(*welt->tile_at(square), welt, square); }

    scratch_folder_t folder;
    loadsave_t file;
};
