// One subsystem's state for the length of one run of the program. A run owns
// a RunPart for each subsystem; while it lives, the subsystem's accessor
// reaches the state through RunPart<State>::Current(). Each run builds its
// state whole and drops it at its end, so nothing set in one run can reach
// the next, and no list of resets needs keeping. A run started while another
// is in progress (a second program in a forked process, as DOS runs a child
// program) is current until it ends; runs end in the reverse order.
#pragma once

#include <cassert>
#include <memory>

namespace taviron {

template <class State>
class RunPart {
 public:
  RunPart() : outer_(current_) { current_ = &state_; }
  ~RunPart() {
    assert(current_ == &state_ && "runs end in the reverse order of their start");
    current_ = outer_;
  }
  RunPart(const RunPart&) = delete;
  RunPart& operator=(const RunPart&) = delete;

  // The state of the run in progress; there must be one.
  static State& Current() {
    assert(current_ != nullptr && "no run in progress");
    return *current_;
  }

 private:
  State state_{};
  State* outer_;  // the run this one interrupted, current again at its end
  static inline State* current_ = nullptr;
};

// Ends the run that `run` holds, if any, then puts a new one in its place
// (the old one must end first, as runs end in the reverse order).
template <class Run>
Run& BeginNewRun(std::unique_ptr<Run>& run) {
  run.reset();
  run = std::make_unique<Run>();
  return *run;
}

}  // namespace taviron
