// stallkeeper-sim: the game run headless from a script (see ScriptRunner.h).
#include "platform/backends/headless/ScriptRunner.h"

int main(int argc, char** argv) {
    return sk::RunSimulator(argc, argv);
}
