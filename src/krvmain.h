#pragma once

namespace krvmain {

/// The whole run of the program, from its arguments to its exit code.
int main(int argc, char** argv);

} // namespace krvmain
