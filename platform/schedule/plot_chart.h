// A worksheet's picture (ChartPlot of forms/schedule.h) drawn by Qt Charts:
// its lines, dots, bars and stacked bar over two value axes ticked at round
// values (PlotTicks), its marked points labelled beside them, and a legend
// of the series' names. The ticks follow the room the plot has in the
// chart's font, as the schedule charts' do; a logarithmic axis is drawn
// over the logarithms of its figures, ticked at the powers of ten.
#pragma once

#include <QFont>
#include <memory>

#include "forms/schedule.h"
#include "platform/schedule/schedule_chart.h"

class QChart;

namespace vertora {

// The plot built anew in `font`, uncoloured until ApplyPlotStyle.
std::unique_ptr<QChart> PlotChart(const ChartPlot& plot, const QFont& font);

// Whether `chart` was built by PlotChart.
bool IsPlotChart(const QChart& chart);

// Colours a plot: its series in the style's colours in turn, guides thin
// and dashed, marked points and their labels in the text colour.
void ApplyPlotStyle(QChart& chart, const ChartStyle& style);
// Sets the plot's texts in `font` (title bold) and fits its ticks again.
void ApplyPlotFont(QChart& chart, const QFont& font);
// Fits the ticks to the plot area as it is now (after a layout offscreen).
void RefitPlotChart(QChart& chart);

// The most points of a scatter drawn: one per cell of a grid this fine
// across and up the plot. The table keeps every point.
inline constexpr int kScatterCellsAcross = 200;
inline constexpr int kScatterCellsUp = 150;

}  // namespace vertora
