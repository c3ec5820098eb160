// The one application object and the program's entry into the framework.
#include <cstdio>
#include <cstring>

#include "app/QuorvelApp.h"
#include "platform/Version.h"

namespace {
CQuorvelApp theApp;
}

int main(int argc, char** argv) {
    // The command line opens nothing; --version alone is answered, before the toolkit starts, so
    // it works without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts("quorvel " QUORVEL_VERSION);
            return 0;
        }
    }
    return AfxWinMain(argc, argv);
}
