#pragma once

#include <string>
#include <vector>

/// Describes each place where two parts of the world disagree about each other, such as a halt and its squares.
/// Such a fault often crashes the game only much later, or never in the same run.
std::vector<std::string> find_inconsistencies();
