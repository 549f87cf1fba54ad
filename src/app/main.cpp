#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/app_options.hpp"

int main(int argc, char** argv) {
  using namespace tinfold::app;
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
    std::cout << "tinfold " << TINFOLD_VERSION << '\n';
    return 0;
  }
  auto app = App::Create(*options, started);
  if (!app) {
    std::cerr << "tinfold: " << app.error().Message << '\n';
    return 1;
  }
  return (*app)->Run();
}
