#include "batch_layout.h"

#include "json_output.h"
#include "output.h"

#include <algorithm>
#include <cmath>

namespace erlangb {

namespace planning = tavik::planning;

namespace {

std::string SecondsOf(double v) {
    return Seconds(v);
}

std::string Fixed2(double v) {
    return Seconds(v); // two decimals
}

std::string OrDash(double v, std::string (*text)(double)) {
    return std::isnan(v) ? "-" : text(v);
}

Json OrNull(double v) {
    return std::isnan(v) ? Json(nullptr) : Json(v);
}

Json WholeOrNull(double v) {
    return std::isnan(v) ? Json(nullptr) : Json(static_cast<int64_t>(v));
}

std::string Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

namespace {

// The width of ShortestDouble(v), v >= 0: digits for a whole number.
std::size_t WidthOf(double v) {
    if (v == std::floor(v) && v < 1e15) {
        std::size_t digits = 1;
        for (double p = 10; p <= v; p *= 10) {
            ++digits;
        }
        return digits;
    }
    return ShortestDouble(v).size();
}

} // namespace

void BatchShape::Widen(const planning::Interval& row, double period) {
    name = std::max(name, row.name.size());
    queue = std::max(queue, row.queue.size());
    calls = std::max(calls, WidthOf(row.calls));
    hold = std::max(hold, WidthOf(row.hold));
    const double p = row.minutes ? row.minutes * 60.0 : period;
    const double t = row.calls * row.hold / p;
    if (t > mostTraffic || traffic == 0) {
        mostTraffic = std::max(mostTraffic, t);
        traffic = Erlangs(mostTraffic).size(); // four decimals: wider as it grows
    }
}

BatchLayout::BatchLayout(const BatchShape& shape, Format format) : shape_(shape), format_(format) {
    const auto w = [](std::size_t a, std::size_t b) { return std::max(a, b); };
    // Narrower than the traffic by a few digits; a file of no rows has none.
    const auto less = [&](std::size_t by) { return shape.traffic > by ? shape.traffic - by : 0; };
    fields_.push_back({"interval", "interval", w(8, shape.name)});
    if (shape.columns.queue) {
        fields_.push_back({"queue", "queue", w(5, shape.queue)});
    }
    fields_.push_back({"calls", "calls", w(5, shape.calls)});
    fields_.push_back({"hold", "hold", w(4, shape.hold)});
    if (shape.concurrency) {
        fields_.push_back({"factor", "concurrency_factor", 6});
    }
    fields_.push_back({"traffic", "traffic", w(7, shape.traffic)});
    fields_.push_back({"fractional", "fractional_agents", w(10, shape.traffic + 1)});
    fields_.push_back({"agents", "agents", w(6, less(4))});
    fields_.push_back({"scheduled", "scheduled", w(9, less(3))});
    fields_.push_back({"FTE hours", "fte_hours", w(9, shape.traffic)});
    fields_.push_back({"service level", "service_level", 13});
    fields_.push_back({"ASA (s)", "asa", 8});
    fields_.push_back({"occupancy", "occupancy", 9});
    if (shape.abandon) {
        fields_.push_back({"P(abandon)", "abandon_probability", 10});
    }
}

std::string BatchLayout::Head(double period) const {
    if (format_ == JsonArray) {
        return "{\"period\":" + ShortestDouble(period) + ",\"intervals\":[";
    }
    std::string head;
    if (format_ == Text) {
        head = "period " + ShortestDouble(period) + " s" +
               (shape_.minutes ? ", or the row's interval_minutes" : "") + "\n";
    }
    for (std::size_t c = 0; c < fields_.size(); ++c) {
        const std::string h = fields_[c].header;
        head += c ? (format_ == Csv ? "," : "  ") : "";
        head += format_ == Csv
                    ? h
                    : std::string(fields_[c].width - std::min(fields_[c].width, h.size()), ' ') + h;
    }
    return head + "\n";
}

std::string BatchLayout::Row(const planning::Interval& row, const planning::StaffedInterval& s,
                             bool first, const std::string& failure) const {
    const planning::Figures& f = s.figures;
    const double level = static_cast<double>(f.serviceLevel), asa = static_cast<double>(f.asa);
    const double abandon = static_cast<double>(f.abandon);
    if (format_ == JsonArray) {
        erlangb::Json j = erlangb::Json::object();
        j["interval"] = row.name;
        j["queue"] = shape_.columns.queue ? Json(row.queue) : Json(nullptr);
        j["calls"] = row.calls;
        j["hold"] = row.hold;
        if (shape_.concurrency) {
            j["concurrency_factor"] = row.factor;
        }
        j["traffic"] = s.traffic;
        j["fractional_agents"] = OrNull(s.fractional);
        j["agents"] = WholeOrNull(f.count);
        j["scheduled"] = WholeOrNull(f.scheduled);
        j["fte_hours"] = OrNull(planning::FteHours(s));
        j["service_level"] = OrNull(level);
        j["asa"] = OrNull(asa);
        j["occupancy"] = OrNull(f.occupancy);
        if (shape_.abandon) {
            j["abandon_probability"] = OrNull(abandon);
        }
        if (!failure.empty()) {
            j["error"] = failure;
        }
        // Appended, not "," + string: GCC 12's -O3 sees a false overlap there.
        std::string text = first ? "" : ",";
        text += Dump(j);
        return text;
    }
    std::vector<std::string> cells{row.name};
    if (shape_.columns.queue) {
        cells.push_back(row.queue);
    }
    cells.push_back(ShortestDouble(row.calls));
    cells.push_back(ShortestDouble(row.hold));
    if (shape_.concurrency) {
        cells.push_back(ShortestDouble(row.factor));
    }
    cells.push_back(OrDash(s.traffic, Erlangs));
    cells.push_back(OrDash(s.fractional, Erlangs));
    cells.push_back(OrDash(f.count, Count));
    cells.push_back(OrDash(f.scheduled, Count));
    cells.push_back(OrDash(planning::FteHours(s), Fixed2));
    cells.push_back(OrDash(level, Probability));
    cells.push_back(OrDash(asa, SecondsOf));
    cells.push_back(OrDash(f.occupancy, Probability));
    if (shape_.abandon) {
        cells.push_back(OrDash(abandon, Probability));
    }
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (format_ == Csv) {
            line += c ? "," : "";
            line += CsvCell(cells[c]);
        } else {
            const std::size_t width = fields_[c].width;
            line += c ? "  " : "";
            line.append(width - std::min(width, cells[c].size()), ' ');
            line += cells[c];
        }
    }
    return line + "\n";
}

std::string BatchLayout::Tail(const planning::DayTotals& totals) const {
    std::vector<std::pair<std::string, const planning::QueueTotal*>> all;
    for (const auto& [name, t] : totals.queues) {
        all.emplace_back(name, &t);
    }
    if (format_ == JsonArray) {
        const auto object = [](const planning::QueueTotal& t) {
            erlangb::Json j = erlangb::Json::object();
            j["calls"] = t.calls;
            j["fte_hours"] = t.fte;
            j["peak_agents"] = static_cast<int64_t>(t.peak);
            j["peak_interval"] = t.peakInterval.empty() ? Json(nullptr) : Json(t.peakInterval);
            j["service_level"] = OrNull(t.ServiceLevel());
            j["asa"] = OrNull(t.Asa());
            return j;
        };
        erlangb::Json j = object(totals.file);
        j["queues"] = erlangb::Json::object();
        for (const auto& [name, t] : all) {
            j["queues"][name] = object(*t);
        }
        return "],\"totals\":" + Dump(j) + "}\n";
    }
    all.emplace_back(shape_.columns.queue ? "all queues" : "all", &totals.file);
    std::vector<std::vector<std::string>> rows{{"totals", "calls", "FTE hours", "peak agents",
                                                "peak interval", "service level", "ASA (s)"}};
    for (const auto& [name, t] : all) {
        rows.push_back({name, ShortestDouble(t->calls), Fixed2(t->fte), Count(t->peak),
                        t->peakInterval.empty() ? "-" : t->peakInterval,
                        OrDash(t->ServiceLevel(), Probability), OrDash(t->Asa(), SecondsOf)});
        if (format_ == Csv) {
            rows.back()[0] = CsvCell(rows.back()[0]);
            rows.back()[4] = CsvCell(rows.back()[4]);
        }
    }
    std::string text = "\n";
    text += LayOut(rows, format_ == Csv);
    return text;
}

} // namespace erlangb
