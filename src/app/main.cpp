#include "app/game_app.hpp"

int main(int argc, char** argv) { return app::runGame(argc, argv); }
