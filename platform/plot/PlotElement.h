#pragma once

namespace platform::plot {

class PlotModel;
template <class T>
class ElementCollection;

// Base of axes, series and annotations: each belongs to at most one model at a time.
class PlotElement {
 public:
  PlotElement(const PlotElement&) = delete;
  PlotElement& operator=(const PlotElement&) = delete;
  virtual ~PlotElement() = default;

  // The model whose collection holds this element; null until added and again after removal.
  PlotModel* Parent() const { return parent_; }

 protected:
  PlotElement() = default;

 private:
  template <class T>
  friend class ElementCollection;

  PlotModel* parent_ = nullptr;
};

}  // namespace platform::plot
