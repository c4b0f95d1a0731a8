#pragma once
// The asset generators' command lines: plain paths only. "--help" or "-h" alone prints the usage
// and ends well; any other flag, or too few or too many paths, prints it and ends with code 2, so
// a flag is never taken for the folder or file to write.

#include <cstdio>
#include <cstring>

namespace tools {

// The code to end with, or -1 when the arguments are good.
inline int CheckGeneratorArgs(int argc, char** argv, int leastPaths, int mostPaths, const char* usage) {
  const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  bool flag = false;
  for (int k = 1; k < argc; ++k) flag = flag || argv[k][0] == '-';
  const int paths = argc - 1;
  if (!help && !flag && paths >= leastPaths && paths <= mostPaths) return -1;
  std::fprintf(help ? stdout : stderr, "usage: %s\n", usage);
  return help ? 0 : 2;
}

}  // namespace tools
