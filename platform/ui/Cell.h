#pragma once

#include <memory>
#include <string>

#include "platform/ui/Element.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Height of a row whose cell, list or table sets none.
inline constexpr double kDefaultRowHeight = 44;

// A row of a list or a table. Its binding context is its item in a list.
class Cell : public Element {
 public:
  static const BindableProperty HeightProperty;
  static const BindableProperty IsEnabledProperty;

  // -1: the list's row height, or the content's height in uneven rows.
  double Height() const { return GetValue<double>(HeightProperty); }
  void SetHeight(double value) { SetValue(HeightProperty, value); }
  bool IsEnabled() const { return GetValue<bool>(IsEnabledProperty); }
  void SetIsEnabled(bool value) { SetValue(IsEnabledProperty, value); }

  // The height the row needs at the width: its own height, else its content's.
  virtual double MeasureHeight(double width);
  // Places the content in the row's bounds.
  virtual void ArrangeRow(const Rect& bounds);
  const Rect& RowBounds() const { return rowBounds_; }

 private:
  Rect rowBounds_{-1, -1, -1, -1};
};

// A cell showing a view.
class ViewCell : public Cell {
 public:
  const std::shared_ptr<ui::View>& View() const { return view_; }
  void SetView(std::shared_ptr<ui::View> view);

  double MeasureHeight(double width) override;
  void ArrangeRow(const Rect& bounds) override;

 private:
  std::shared_ptr<ui::View> view_;
};

// A cell with a text and a detail text below it.
class TextCell : public Cell {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty DetailProperty;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  void SetText(const std::string& value) { SetValue(TextProperty, value); }
  std::string Detail() const { return GetValue<std::string>(DetailProperty); }
  void SetDetail(const std::string& value) { SetValue(DetailProperty, value); }
};

// A cell with a text and a switch.
class SwitchCell : public Cell {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty OnProperty;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  void SetText(const std::string& value) { SetValue(TextProperty, value); }
  bool On() const { return GetValue<bool>(OnProperty); }
  void SetOn(bool value) { SetValue(OnProperty, value); }
};

}  // namespace platform::ui
