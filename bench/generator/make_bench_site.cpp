// generator_bench_site DIR DEPTH: makes the benchmark site in DIR (depth 2: 9x9 items,
// depth 3: 9x9x9 items), ready for kvtwg.

#include "bench_site.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[2]) != "2" && std::string(argv[2]) != "3")) {
        std::cerr << "usage: generator_bench_site DIR 2|3\n";
        return 2;
    }
    twk::bench::makeBenchSite(argv[1], std::stoi(argv[2]));
    return 0;
}
