/*
 * Names the handle types of three classes, for which forward declarations suffice.
 */
#pragma once

#include "foundation/tpl/quickstone_tpl.h"

class convoi_t;
class haltestelle_t;
class krvline_t;

using convoihandle_t = quickstone_tpl<convoi_t>;
using halthandle_t = quickstone_tpl<haltestelle_t>;
using linehandle_t = quickstone_tpl<krvline_t>;
