// The content-making commands of creasely-levels: generate, render, sheet. Each takes the
// arguments after its name and returns the exit status (0 done, 1 failed, 2 usage).
#pragma once

#include <string>
#include <vector>

int RunGenerate(const std::vector<std::string>& args);
int RunRender(const std::vector<std::string>& args);
int RunSheet(const std::vector<std::string>& args);
