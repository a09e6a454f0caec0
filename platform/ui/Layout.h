#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Thickness.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A view that places child views inside its padding. Children are drawn in the order added.
class Layout : public View {
 public:
  static const BindableProperty PaddingProperty;

  Thickness Padding() const { return GetValue<Thickness>(PaddingProperty); }
  void SetPadding(const Thickness& value) { SetValue(PaddingProperty, value); }

  const std::vector<std::shared_ptr<View>>& Children() const { return children_; }
  void Add(std::shared_ptr<View> child);
  void Insert(std::size_t index, std::shared_ptr<View> child);
  void Remove(const std::shared_ptr<View>& child);
  void Clear();
  bool ScrollsVertically() const override;

 protected:
  Layout();
  void OnPropertyChanged(const BindableProperty& property) override;
  std::vector<View*> VisibleChildren() const;

 private:
  std::vector<std::shared_ptr<View>> children_;
};

}  // namespace platform::ui
