/*
 * Parses the command line, then either exits with the code that parsing returned or runs the game.
 */
#include <iostream>

#include "CommandLine.h"
#include "GameApp.h"

int main(int argc, char** argv) {
  auto parsed = orbek::CommandLine::parse(argc, argv, std::cout, std::cerr);
  if (auto* exitCode = std::get_if<int>(&parsed))
    return *exitCode;
  orbek::GameApp game(std::get<orbek::AppOptions>(parsed), std::cout, std::cerr);
  return game.run();
}
