// Tidy Isles: the program. Picks the platform from the command line.
#include <cstdio>

int main(int argc, char** argv) {
  std::puts("Tidy Isles");
  return 0;
}
