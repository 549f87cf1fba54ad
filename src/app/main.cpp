#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.hpp"
#include "app/app_options.hpp"

int main(int argc, char** argv) {
  using namespace tinfold::app;
#if defined(__GLIBC__)
  // Decoded thumbnails and their inflate buffers (0.5 to 0.9 MB each, made on workers)
  // would, once glibc's sliding mmap threshold has risen past them, stay in the heap
  // after use and fragment it: a fling through a long list then grew the peak by 35 MB.
  // Fixing the threshold at its default keeps them mapped and returned when freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  auto started = std::chrono::steady_clock::now();
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "tinfold: " << options.error().Message << '\n';
    return 2;
  }
  if (options->Help) {
    std::cout << UsageText();
    return 0;
  }
  if (options->Version) {
    std::cout << VersionText();
    return 0;
  }
  auto app = App::Create(*options, started);
  if (!app) {
    std::cerr << "tinfold: " << app.error().Message << '\n';
    return 1;
  }
  return (*app)->Run();
}
