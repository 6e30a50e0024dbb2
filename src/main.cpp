/*
 * Passes the process arguments to krvmain::main and returns its exit code.
 */
#include "krvmain.h"

int main(int argc, char** argv) {
    return krvmain::main(argc, argv);
}
