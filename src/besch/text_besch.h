#pragma once

#include "besch/obj_besch.h"

#include <string>
#include <utility>

/// A name or another text of its parent record.
class text_besch_t final : public obj_besch_t {
public:
    static constexpr besch_kind_t KIND = besch_kind_t::TEXT;

    explicit text_besch_t(std::string text) : obj_besch_t(KIND), text(std::move(text)) {}

    const char* get_text() const { return text.c_str(); }

private:
    std::string text;
};
