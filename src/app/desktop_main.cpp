// stallkeeper: the game in a desktop window (see backends/sdl/DesktopApp.h).
#include "platform/backends/sdl/DesktopApp.h"

int main(int argc, char** argv) {
    return sk::RunDesktop(argc, argv);
}
