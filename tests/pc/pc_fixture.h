// A PC started afresh for each test, on an in-memory host.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "hosts/memory/memory_host.h"
#include "pc/pc_run.h"
#include "pc/startup.h"

namespace taviron {

class PcTest : public ::testing::Test {
 protected:
  void Start(const MachineConfig& config = {}) {
    BeginNewRun(run_);
    StartPc(host_, config);
  }
  MemoryHost host_;
  std::unique_ptr<PcRun> run_;
};

}  // namespace taviron
