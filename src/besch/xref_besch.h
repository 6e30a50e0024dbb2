#pragma once

#include "besch/obj_besch.h"

#include <string>

/// Stands in a child slot for a record of another node, until all files are read and the real one takes its place.
class xref_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::XREF;

    xref_besch_t() : obj_besch_t(KIND) {}

    uint32_t get_target_tag() const { return target_tag; }
    const char* get_target_name() const { return target_name.c_str(); }
    /// The program cannot run without the target.
    bool is_fatal() const { return fatal; }

private:
    friend class xref_reader_t;

    uint32_t target_tag = 0;
    bool fatal = false;
    std::string target_name;
};
