#pragma once

#include <gmock/gmock.h>

#include "foundation/utils/log.h"

/// The statement must end the program with the game's own fatal error, and its message must contain `text`.
#define EXPECT_FATAL(statement, text)                                                                                  \
    EXPECT_DEATH(                                                                                                      \
        {                                                                                                              \
            init_logging("stderr", true, false);                                                                       \
            log_t::set_fatal_display(nullptr);                                                                         \
            statement;                                                                                                 \
        },                                                                                                             \
        ::testing::AllOf(::testing::HasSubstr("FATAL ERROR"), ::testing::HasSubstr(text)))
