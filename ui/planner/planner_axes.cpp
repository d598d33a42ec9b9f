#include "planner_axes.h"

#include "planner_messages.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLogValueAxis>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace planner_axes {

double NiceStep(double span, int parts) {
    if (!(span > 0) || !std::isfinite(span)) {
        return 1;
    }
    const double rough = span / std::max(parts, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double ratio = rough / power;
    const double factor = ratio < 1.5 ? 1 : ratio < 3.5 ? 2 : ratio < 7.5 ? 5 : 10;
    return factor * power;
}

void SetLinear(QValueAxis* axis, double low, double high) {
    if (!(high > low)) {
        high = low + 1;
    }
    double step = NiceStep(high - low, 5);
    // Long labels (six digits and more at large traffic) need room: fewer
    // of them.
    const double largest = std::max(std::abs(low), std::abs(high));
    const int digits = largest >= 1 ? static_cast<int>(std::log10(largest)) + 1 : 1;
    if (digits >= 5) {
        step = NiceStep(high - low, digits >= 6 ? 3 : 4);
    }
    axis->setRange(low, high);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(std::ceil(low / step) * step);
    axis->setTickInterval(step);
    // As many decimals as the step needs; the chart writes them with the
    // locale's decimal mark.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
}

void SetLog(QChart* chart, QLogValueAxis* axis, double target, double low, double high) {
    const double anchor = target > 0 ? target : high > 0 ? high : 0.01;
    const double decade = std::log10(anchor);
    double from = std::pow(10.0, std::floor(decade) - 2);
    double to = std::min(1.0, std::pow(10.0, std::ceil(decade) + 1));
    if (low > 0 && high > low) {
        from = std::max(from, std::pow(10.0, std::floor(std::log10(low))));
        to = std::min(to, std::pow(10.0, std::ceil(std::log10(high))));
    }
    if (!(to > from)) {
        to = from * 10;
    }
    axis->setBase(10);
    // A hair below the lowest decade, which would otherwise round above it
    // and lose its tick.
    const double bottom = from * (1 - 1e-9);
    axis->setRange(bottom, to);
    // The log axis writes its labels with QLocale's "1E-05": they are
    // written beside it instead, on a linear axis of the decades' exponents
    // that lines up with it, in the window's own numbers.
    axis->setLabelsVisible(false);
    auto* labels = new QCategoryAxis;
    labels->setObjectName(QStringLiteral("decadeLabels"));
    labels->setTitleText(axis->titleText());
    axis->setTitleVisible(false);
    labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labels->setLineVisible(false);
    labels->setGridLineVisible(false);
    labels->setRange(std::log10(bottom), std::log10(to));
    for (auto k = static_cast<int>(std::lround(std::log10(from)));
         k <= static_cast<int>(std::lround(std::log10(to))); ++k) {
        labels->append(PlannerMessages::Number(std::pow(10.0, k), 'g', 3), k);
    }
    chart->addAxis(labels, axis->alignment());
}

} // namespace planner_axes
