#pragma once

#include <cstdint>
#include <vector>

#include "foundation/dataobj/koord.h"

/// Emits every offset within a radius exactly once, roughly in order of growing distance, without sorting.
/// It works through one quadrant column by column and mirrors each point into the other three.
class pos_liste_t {
public:
    explicit pos_liste_t(int16_t radius);
    virtual ~pos_liste_t() = default;

    void reset();
    /// False when the list is exhausted.
    virtual bool next_offset(koord& offset);

protected:
    /// Leaves `offset` alone before the first step and after the last.
    void current_offset(koord& offset) const;

private:
    int16_t best_column() const;

    int16_t max_columns;
    /// For each distance |x|, the next |y| to emit.
    std::vector<int16_t> columns;
    int16_t used_columns = 1;
    int16_t current = 0;
    /// Which of the four mirror images was emitted last, 1 to 4.
    int16_t phase = 0;
};

/// Emits the origins of a b x h rectangle around a start square: first every placement that holds the square,
/// then rings around those.
class pos_liste_wh_t : public pos_liste_t {
public:
    pos_liste_wh_t(int16_t radius, int16_t width, int16_t height);

    void reset(int16_t width, int16_t height);
    bool next_offset(koord& offset) override;

private:
    int16_t b;
    int16_t h;
    /// What is left of the slide along one of the rectangle's edges.
    int16_t dx = 0;
    int16_t dy = 0;
};
