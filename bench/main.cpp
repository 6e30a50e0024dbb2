#include <benchmark/benchmark.h>
#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }

    // The game tells the standard output of every world that it makes, which would bury the table.
    __gnu_cxx::stdio_filebuf<char> real_output(dup(STDOUT_FILENO), std::ios::out);
    std::ostream table(&real_output);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_None);
    if (real_output.is_open() && std::freopen("/dev/null", "w", stdout) != nullptr) {
        reporter.SetOutputStream(&table);
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
