// The planner chart's legend: each named series' line and name, in as many
// lines beneath the plot as the chart's width needs, none cut short.
#pragma once

#include <QList>
#include <QStringList>

class FlowLegend;
class QChart;

// A legend drawn in the chart's scene (so saved images have it too).
FlowLegend* NewLegend(QChart* chart);
// Lays the legend out across the chart's width from its series, and gives
// the plot the room above it. Returns the names, line by line.
QList<QStringList> LayOutLegend(FlowLegend* legend);
QList<QStringList> LegendLines(const FlowLegend* legend);
