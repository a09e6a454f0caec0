#pragma once

namespace velkaro {

// Whether the device benchmark is to be left out this time; resolved from the service locator
// before each run.
class IBenchmarkGate {
 public:
  virtual ~IBenchmarkGate() = default;

  virtual bool SkipBenchmark() const = 0;
};

}  // namespace velkaro
