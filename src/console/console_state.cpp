#include "console/console_state.h"

namespace taviron {
namespace {

ConsoleServicesState g_console_services;

}  // namespace

ConsoleServicesState& ConsoleServices() { return g_console_services; }

void ResetConsoleServices() { g_console_services = ConsoleServicesState{}; }

}  // namespace taviron
