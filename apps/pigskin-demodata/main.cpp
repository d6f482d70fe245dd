// The program pigskin-demodata: writes the demo data set into a folder.
#include "devdata/demoset.h"

#include <cstdio>
#include <string>

// Writes the demo data set into the folder given as the single argument. A missing, extra or empty
// argument prints the usage and exits with 2; a failed write prints the error from demo_write and
// exits with 1.
int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == 0) {
        std::fprintf(stderr, "usage: pigskin-demodata OUT\n"
                             "writes the demo data set into the folder OUT: the program folder's archives,\n"
                             "OUT/rosters and the title disc OUT/KORVAK99\n");
        return 2;
    }
    std::string error;
    if (!devdata::demo_write(argv[1], &error)) {
        std::fprintf(stderr, "pigskin-demodata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
