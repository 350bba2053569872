// Stands in for the engine's cases in a build that does not have the engine or the Memory printer yet.
#include "bench/image_path/print_case.h"

namespace imgbench {

bool print_available(std::string& why_not) {
  why_not = "PrnDib or the Memory printer is not part of this build yet";
  return false;
}

std::unique_ptr<Runner> make_print_runner(const Case&, const std::string&, std::string& error) {
  error = "PrnDib or the Memory printer is not part of this build yet";
  return nullptr;
}

std::unique_ptr<Runner> make_kernel_runner(const Case&, const std::string&, std::string& error) {
  error = "the software GDI is not part of this build yet";
  return nullptr;
}

}  // namespace imgbench
