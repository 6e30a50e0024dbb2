/*
 * Finds a factory's goods, suppliers, products and field among its child records. The last three
 * lie one after another from child 2, so each position depends on the counts before it.
 */
#include "besch/fabrik_besch.h"

#include "besch/warenbauer.h"

namespace {

constexpr size_t FIRST_SUPPLIER_CHILD = 2;

} // namespace

const ware_besch_t* fabrik_lieferant_besch_t::get_good() const {
    return warenbauer_t::or_nothing(get_child<ware_besch_t>(0));
}

const ware_besch_t* fabrik_produkt_besch_t::get_good() const {
    return warenbauer_t::or_nothing(get_child<ware_besch_t>(0));
}

const fabrik_lieferant_besch_t* fabrik_besch_t::get_supplier(size_t i) const {
    return i < supplier_count ? get_child<fabrik_lieferant_besch_t>(FIRST_SUPPLIER_CHILD + i) : nullptr;
}

const fabrik_produkt_besch_t* fabrik_besch_t::get_product(size_t i) const {
    return i < product_count ? get_child<fabrik_produkt_besch_t>(FIRST_SUPPLIER_CHILD + supplier_count + i) : nullptr;
}

const field_besch_t* fabrik_besch_t::get_field() const {
    // With two suppliers and one product, the product is child 4 and the field child 5.
    return field_flag ? get_child<field_besch_t>(FIRST_SUPPLIER_CHILD + supplier_count + product_count) : nullptr;
}
