#pragma once

#include <string>

#include "platform/plot/PlotModel.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/PlotRenderer.h"

namespace platform::render {

// The model as of its last update, drawn on an image of that size.
ImageSurface RenderPlot(const plot::PlotModel& model, int width, int height,
                        const PlotRenderer& renderer);
ImageSurface RenderPlot(const plot::PlotModel& model, int width, int height);
// The same, written to a PNG file.
void RenderPlotToPng(const plot::PlotModel& model, int width, int height, const std::string& path);

}  // namespace platform::render
