/*
 * Base fixture of the display tests: it opens the display on SDL's dummy drivers, with the
 * program's folders in a scratch folder, and closes it after each test.
 */
#pragma once

#include <gmock/gmock.h>

#include <cstdlib>

#include "display/krvgraph16.h"
#include "foundation/utils/paths.h"
#include "platform/krvsys.h"
#include "support/scratch_folder.h"

/// An open, black and fully flushed display of 640 x 480 pixels, without a game.
class Display : public ::testing::Test {
protected:
    Display() {
        // SDL reads the drivers when it starts, so both must be set before display_init().
        setenv("SDL_VIDEODRIVER", "dummy", true);
        setenv("SDL_AUDIODRIVER", "dummy", true);
        paths::program_dir = paths::user_dir = folder.path();
        display_init(630, 480, false);
        display_set_unicode(false);
        display_set_base_raster_width(64);
        set_zoom_factor(DEFAULT_ZOOM_INDEX);
        // A changed tile stays dirty for two frames, hence two flushes.
        dr_flush_frame();
        dr_flush_frame();
    }

    ~Display() override { display_exit(); }

    scratch_folder_t folder;
};
