/*
 * Connects element types with their renderers at start-up and keeps a log of the start-up calls.
 * The log is one process-wide record that callers reach only as a copy, and a single mutex guards
 * its writes, reads and clearing.
 */
#include "platform/ui/Toolkit.h"

#include <mutex>

#include "platform/ui/Button.h"
#include "platform/ui/ControlRenderers.h"
#include "platform/ui/Entry.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/PlotViewRenderer.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TextLayout.h"

namespace platform::ui {

namespace {

// Calls may be touched only while Mutex is held.
struct Record {
  std::mutex Mutex;
  std::vector<std::string> Calls;
};

Record& Recorded() {
  // A function-local static is built on first use, and C++ makes that happen once even when
  // threads race.
  static Record record;
  return record;
}

void Note(std::string call) {
  Record& record = Recorded();
  std::lock_guard lock(record.Mutex);
  record.Calls.push_back(std::move(call));
}

}  // namespace

void Toolkit::Init() {
  RendererRegistry::Register<NavigationPage, NavigationPageRenderer>("NavigationPageRenderer");
  RendererRegistry::Register<Entry, EntryRenderer>("EntryRenderer");
  RendererRegistry::Register<SearchBar, SearchBarRenderer>("SearchBarRenderer");
  RendererRegistry::Register<Button, ButtonRenderer>("ButtonRenderer");
  RendererRegistry::Register<RoundedCornerView, RoundedCornerViewRenderer>(
      "RoundedCornerViewRenderer");
  // The first page lays text out; the fonts load while the app starts its services.
  PrepareTextLayout();
  // Noted last, so an Init that throws on the way leaves no entry.
  Note("Init");
}

void Toolkit::InitImageLoading(bool enabled) {
  Note(std::string("InitImageLoading(") + (enabled ? "true" : "false") + ")");
}

void Toolkit::InitCharts() {
  RendererRegistry::Register<PlotView, PlotViewRenderer>("PlotViewRenderer");
  Note("InitCharts");
}

void Toolkit::InitDrawing() { Note("InitDrawing"); }

std::vector<std::string> Toolkit::Calls() {
  Record& record = Recorded();
  std::lock_guard lock(record.Mutex);
  // The copy is made before the lock is released, so the caller's vector is independent of later
  // notes.
  return record.Calls;
}

void Toolkit::ResetCalls() {
  Record& record = Recorded();
  std::lock_guard lock(record.Mutex);
  // Clears the log only; renderers stay registered.
  record.Calls.clear();
}

}  // namespace platform::ui
