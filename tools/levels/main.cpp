// creasely-levels: the content tool.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argv;
  if (argc < 2) {
    std::fprintf(stderr, "usage: creasely-levels <check|solve> ...\n");
    return 2;
  }
  std::fprintf(stderr, "creasely-levels: no commands are available in this build yet\n");
  return 2;
}
