#include "batch_layout.h"

#include "json_output.h"
#include "output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace erlangb {

namespace planning = tavik::planning;
using planning::DayFigure;
using planning::DayFigureKind;

namespace {

Json NumberOrNull(double v, DayFigureKind kind) {
    if (std::isnan(v)) {
        return Json(nullptr);
    }
    return kind == DayFigureKind::Count ? Json(static_cast<int64_t>(v)) : Json(v);
}

std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The width of the shortest text of v >= 0: digits for a whole number.
std::size_t WidthOf(double v) {
    if (v == std::floor(v) && v < 1e15) {
        std::size_t digits = 1;
        for (double p = 10; p <= v; p *= 10) {
            ++digits;
        }
        return digits;
    }
    return planning::ShortestDouble(v).size();
}

// A text column's width: its header's, or its widest cell's; the figures
// after the traffic are narrower than it by a few digits.
std::size_t WidthOf(const planning::DayColumn& c, const BatchShape& s) {
    const std::size_t header = std::string(c.header).size();
    const auto less = [&](std::size_t by) { return s.traffic > by ? s.traffic - by : 0; };
    switch (c.figure) {
    case DayFigure::Interval:
        return std::max(header, s.name);
    case DayFigure::Queue:
        return std::max(header, s.queue);
    case DayFigure::Calls:
        return std::max(header, s.calls);
    case DayFigure::Hold:
        return std::max(header, s.hold);
    case DayFigure::Traffic:
    case DayFigure::FteHours:
        return std::max(header, s.traffic);
    case DayFigure::Fractional:
        return std::max(header, s.traffic + 1);
    case DayFigure::Agents:
        return std::max(header, less(4));
    case DayFigure::Scheduled:
        return std::max(header, less(3));
    case DayFigure::Asa:
        return 8; // "ASA (s)" over seconds to two decimals
    case DayFigure::Factor:
    case DayFigure::ServiceLevel:
    case DayFigure::Occupancy:
    case DayFigure::Abandon:
    case DayFigure::DynamicServiceLevel:
    case DayFigure::DynamicWait:
    case DayFigure::DynamicAsa:
    case DayFigure::DynamicAbandon:
    case DayFigure::DynamicOccupancy:
    case DayFigure::QueueAtEnd:
        return header;
    }
    return header;
}

// A name on one line, for the text table: a quoted cell's line breaks (the
// reader makes each one '\n') as spaces, which keep its width.
std::string Flat(std::string cell) {
    std::replace(cell.begin(), cell.end(), '\n', ' ');
    return cell;
}

std::string Padded(const std::string& cell, std::size_t width) {
    return std::string(width - std::min(width, cell.size()), ' ') + cell;
}

} // namespace

void BatchShape::Widen(const planning::Interval& row, double period) {
    periodUnused = periodUnused && row.minutes != 0;
    name = std::max(name, row.name.size());
    queue = std::max(queue, row.queue.size());
    calls = std::max(calls, WidthOf(row.calls));
    hold = std::max(hold, WidthOf(row.hold));
    // The traffic before contacts at once share it: the widest it can be.
    const double t = row.calls * row.hold / (row.minutes ? row.minutes * 60.0 : period);
    if (t > mostTraffic || traffic == 0) {
        mostTraffic = std::max(mostTraffic, t);
        traffic = Erlangs(mostTraffic).size(); // four decimals: wider as it grows
    }
}

BatchLayout::BatchLayout(const BatchShape& shape, Format format)
    : shape_(shape), format_(format), columns_(planning::DayColumns(shape.day)) {
    if (format_ == JsonArray) {
        // JSON has a queue, null without the column.
        planning::DayShape all = shape.day;
        all.queue = true;
        columns_ = planning::DayColumns(all);
    }
    for (const planning::DayColumn& c : columns_) {
        widths_.push_back(WidthOf(c, shape));
    }
}

std::string BatchLayout::Head(double period) const {
    // A period no row takes is null in JSON, and not shown in text.
    const bool unused = shape_.periodUnused && shape_.minutes;
    if (format_ == JsonArray) {
        return "{\"period\":" + (unused ? std::string("null") : ShortestDouble(period)) +
               ",\"intervals\":[";
    }
    if (format_ == Csv) {
        return planning::DayCsvHead(columns_);
    }
    std::string head = unused ? std::string("period: each row's interval_minutes")
                              : "period " + ShortestDouble(period) + " s" +
                                    (shape_.minutes ? ", or the row's interval_minutes" : "");
    head += '\n';
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        head += c ? "  " : "";
        head += Padded(columns_[c].header, widths_[c]);
    }
    return head + "\n";
}

std::string BatchLayout::Row(const planning::Interval& row, const planning::StaffedInterval& s,
                             bool first, const std::string& failure) const {
    if (format_ == Csv) {
        return planning::DayCsvRow(columns_, row, s);
    }
    if (format_ == JsonArray) {
        Json j = Json::object();
        for (const planning::DayColumn& c : columns_) {
            if (c.figure == DayFigure::Queue && !shape_.day.queue) {
                j[c.key] = nullptr;
            } else if (c.kind == DayFigureKind::Name) {
                j[c.key] = planning::DayName(c.figure, row);
            } else {
                j[c.key] = NumberOrNull(planning::DayValue(c.figure, row, s), c.kind);
            }
        }
        if (!failure.empty()) {
            j["error"] = failure;
        }
        // Appended, not "," + string: GCC 12's -O3 sees a false overlap there.
        std::string text = first ? "" : ",";
        text += Dump(j);
        return text;
    }
    const std::vector<std::string> cells = planning::DayCells(columns_, row, s);
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        line += c ? "  " : "";
        line += Padded(Flat(cells[c]), widths_[c]);
    }
    return line + "\n";
}

std::string BatchLayout::Tail(const planning::DayTotals& totals) const {
    const auto& columns = planning::TotalColumns();
    if (format_ == Csv) {
        return planning::DayCsvTail(totals, shape_.day.queue);
    }
    if (format_ == JsonArray) {
        const auto object = [&](const planning::QueueTotal& t) {
            Json j = Json::object();
            for (const planning::TotalColumn& c : columns) {
                if (c.figure == planning::TotalFigure::PeakInterval) {
                    j[c.key] = t.peakInterval.empty() ? Json(nullptr) : Json(t.peakInterval);
                } else if (c.figure != planning::TotalFigure::Name) {
                    j[c.key] = NumberOrNull(planning::TotalValue(c.figure, t), c.kind);
                }
            }
            return j;
        };
        Json j = object(totals.file);
        j["queues"] = Json::object();
        for (const auto& [name, t] : totals.queues) {
            j["queues"][name] = object(t);
        }
        return "],\"totals\":" + Dump(j) + "}\n";
    }
    std::vector<std::vector<std::string>> rows(1);
    for (const planning::TotalColumn& c : columns) {
        rows[0].emplace_back(c.header);
    }
    for (auto& cells : planning::TotalCells(totals, shape_.day.queue)) {
        for (std::string& cell : cells) {
            cell = Flat(cell);
        }
        rows.push_back(std::move(cells));
    }
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in "\n" + string.
    std::string text = "\n";
    text += LayOut(rows, false);
    return text;
}

} // namespace erlangb
