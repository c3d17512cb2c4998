/*
 * Turns the command line into a list of words and hands it, with the standard streams and the
 * front ends built in, to RunCli.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Cli.h"
#ifdef CASTAWAY_WITH_WINDOW
#include "app/window/WindowFrontEnd.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::map<std::string, castaway::FrontEnd> frontEnds;
#ifdef CASTAWAY_WITH_WINDOW
    frontEnds["window"] = castaway::window::RunWindowCommand;
#endif
    return castaway::RunCli(args, std::cin, std::cout, std::cerr, frontEnds);
}
