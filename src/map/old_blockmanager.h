#pragma once

class karte_t;
class loadsave_t;

/// Saved games before 0.89.0 keep their signals per block, one on either side of a boundary. This reads them and,
/// once the world is loaded, puts one signal in place of each pair.
class old_blockmanager_t {
public:
    /// Forgets the signals of an earlier load; reads the block data when the file is old enough to have some.
    static void rdwr(karte_t* welt, loadsave_t& file);
    static void laden_abschliessen(karte_t* welt);
};
