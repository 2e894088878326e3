/*
 * Fills a Setup from the command line and plays the game with it; a standard exception that
 * escapes becomes exit status 1.
 */
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/game_loop.h"

int main(int argc, char** argv) {
    try {
        app::Setup setup;
        if (auto exit = app::ParseGameCommandLine(argc, argv, setup)) return *exit;
        return app::RunGame(setup);
    } catch (const std::exception& e) {
        std::cerr << "wendle: " << e.what() << "\n";
        return app::kExitFailed;
    }
}
