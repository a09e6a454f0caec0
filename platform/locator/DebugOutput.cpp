/*
 * Passes lines to a replaceable writer held by shared pointer. The lock covers only copying or
 * swapping that pointer, so writers run outside it and may be called by several threads at once.
 */
#include "platform/locator/DebugOutput.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>
#include <mutex>

namespace platform::locator {
namespace {

using SharedWriter = std::shared_ptr<const DebugOutput::Writer>;

SharedWriter StandardErrorWriter() {
  return std::make_shared<const DebugOutput::Writer>(
      [](std::string_view line) { fmt::print(stderr, "{}\n", line); });
}

struct Channel {
  std::mutex mutex;
  SharedWriter writer = StandardErrorWriter();
};

Channel& TheChannel() {
  // Never destroyed: threads may still write while the process exits.
  static auto* const channel = new Channel();
  return *channel;
}

SharedWriter CurrentWriter() {
  const std::lock_guard lock(TheChannel().mutex);
  return TheChannel().writer;
}

}  // namespace

// The copied pointer keeps the writer alive through the call, even when SetWriter replaces it
// meanwhile.
void DebugOutput::WriteLine(std::string_view line) { (*CurrentWriter())(line); }

void DebugOutput::SetWriter(Writer writer) {
  SharedWriter next =
      writer ? std::make_shared<const Writer>(std::move(writer)) : StandardErrorWriter();
  const std::lock_guard lock(TheChannel().mutex);
  // After the swap, next holds the old writer and releases it after the lock.
  TheChannel().writer.swap(next);
}

}  // namespace platform::locator
