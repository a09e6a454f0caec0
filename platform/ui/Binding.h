#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Value.h"
#include "platform/ui/BindingMode.h"
#include "platform/ui/BindingSource.h"
#include "platform/ui/IValueConverter.h"

namespace platform::ui {

// What a target property is bound to: a dotted path ("Chart.PlotModel"; "" or "." is the source
// itself) from the source, the mode, an optional converter with its parameter and an optional
// composite format ("{0:HH:mm}") applied to the converted value.
struct Binding {
  Binding(std::string path = {}, BindingMode mode = BindingMode::Default,
          std::shared_ptr<const IValueConverter> converter = nullptr,
          core::Value converterParameter = {}, std::string stringFormat = {},
          BindingSource source = {})
      : Path(std::move(path)),
        Mode(mode),
        Converter(std::move(converter)),
        ConverterParameter(std::move(converterParameter)),
        StringFormat(std::move(stringFormat)),
        Source(std::move(source)) {}

  std::string Path;
  BindingMode Mode = BindingMode::Default;
  std::shared_ptr<const IValueConverter> Converter;
  core::Value ConverterParameter;
  std::string StringFormat;
  BindingSource Source;
};

}  // namespace platform::ui
