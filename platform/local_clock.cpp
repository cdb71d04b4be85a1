#include "platform/local_clock.h"

namespace platform {
namespace {

class SystemClock final : public LocalClock {
 public:
  std::tm Now() const override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  }
};

}  // namespace

std::time_t NormalizeLocalTime(std::tm& local) {
  return std::mktime(&local);
}

const LocalClock& SystemLocalClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace platform
