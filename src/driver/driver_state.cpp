#include "driver/driver_state.h"

#include "platform/dos.h"

namespace taviron {
namespace {

DriverState g_driver;

}  // namespace

DriverState& Driver() { return g_driver; }

void StartDriver() { g_driver = DriverState{}; }

std::string MenuFileArgument() { return ArgumentCount() == 0 ? DefaultMenuFile : Argument(1); }

std::string SaveFileName() { return ArgumentCount() >= 3 ? Argument(3) : DefaultSaveFile; }

}  // namespace taviron
