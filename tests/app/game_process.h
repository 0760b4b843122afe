// The game as its own process: `creasely --headless ARGUMENTS`, as a player's script or a
// system handler starts it, with what it prints and how it exits.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace game_test {

struct GameRun {
  int status = -1;     // the exit code; -1 when the game could not start or did not exit
  std::string output;  // what it printed, errors included
};

inline GameRun RunHeadlessGame(const std::string& arguments) {
  GameRun run;
  const std::string command =
      "'" + std::string(CREASELY_BINARY_DIR) + "/creasely' --headless " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace game_test
