/*
 * Starts the game with the window backend the build has.
 */
#include "app/game_app.hpp"

int main(int argc, char** argv) {
#ifdef AFTERHOURS_HAS_DESKTOP
    return app::runGame(argc, argv, &engine::makeDesktopBackend);
#else
    return app::runGame(argc, argv, nullptr);
#endif
}
