#include "interval_batch.h"

#include <optional>
#include <utility>

#include "batch_blocks.h"
#include "batch_input.h"
#include "batch_layout.h"
#include "inputs.h"
#include "tavik/planner/inputs.h"
#include "tavik/planning/concurrency.h"
#include "tavik/planning/intervals.h"

#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace erlangb {

namespace planning = tavik::planning;

namespace {

constexpr const char* kTargets = "--service-level L (with --answer-time W), --asa Q, "
                                 "--max-occupancy O or, with --patience, --max-abandon B";

// More queues than a day plan has would make the totals unbounded.
constexpr std::size_t kMostQueues = 1000;

// As many failed rows as errors of a file are listed.
constexpr std::size_t kShownFailures = 20;

// The first pass: every row checked, and what the layout needs to know.
BatchShape CheckRows(BatchInput& input, const Options& o,
                     const planning::IntervalDefaults& defaults) {
    planning::IntervalReader reader(input.Open(), input.name(), defaults);
    if (reader.badRows() == 0 && !defaults.serviceLevel && !defaults.otherTarget &&
        !reader.columns().AnyTarget()) {
        RequireTarget(o, ", or a column service_level or asa");
    }
    BatchShape shape;
    shape.columns = reader.columns();
    std::set<std::string> queues;
    planning::Interval row;
    while (reader.Next(row)) {
        shape.patience = shape.patience || !std::isnan(row.patience);
        shape.minutes = shape.minutes || row.minutes != 0;
        shape.Widen(row, defaults.period);
        if (queues.insert(row.queue).second && queues.size() > kMostQueues) {
            throw UsageError(input.name() + ":" + std::to_string(row.line) +
                             ": column queue: more than " + std::to_string(kMostQueues) +
                             " queues");
        }
    }
    input.Check();
    RaiseProblems(reader.Problems());
    return shape;
}

// The batch's own question: period, targets, answer time, shrinkage and
// the patience of rows without their own.
planning::Question BaseQuestion(const Options& o, const planning::IntervalDefaults& defaults,
                                bool abandon) {
    planning::Question base;
    base.model = o.has("--patience") ? planning::Model::ErlangA : planning::Model::ErlangC;
    if (o.has("--patience")) {
        base.patience = o.number("--patience");
    }
    base.traffic.period = defaults.period;
    if (o.has("--max-abandon") && !abandon) {
        throw UsageError("--max-abandon: only with --patience or a column patience, for callers "
                         "who hang up");
    }
    if (o.has("--service-level")) {
        base.serviceLevel = o.number("--service-level");
    }
    if (o.has("--asa")) {
        base.asa = o.number("--asa");
    }
    if (o.has("--max-occupancy")) {
        base.maxOccupancy = o.number("--max-occupancy");
    }
    if (o.has("--max-abandon")) {
        base.maxAbandon = o.number("--max-abandon");
    }
    base.answerTime = o.number("--answer-time", "0");
    base.shrinkage = o.number("--shrinkage", "0");
    return base;
}

// The rows of a block staffed on both cores, each row's output text beside
// its figures. A row whose staffing fails keeps its place without figures,
// and its line and reason go into failures: the rows after it are still
// staffed, and the batch fails at its end.

struct Block {
    std::vector<planning::Interval> rows;
    std::vector<planning::StaffedInterval> staffed;
    std::vector<std::string> text, failures;
};

planning::StaffedInterval Unstaffed(const planning::Question& base, const planning::Interval& row) {
    planning::StaffedInterval s;
    s.period = row.minutes ? row.minutes * 60.0 : base.traffic.period;
    s.traffic = row.calls * row.hold / row.factor / s.period;
    s.figures.count = s.figures.scheduled = planning::kNone;
    return s;
}

template <class Besides>
void StaffBlock(const planning::Question& base, const std::string& name, const BatchLayout& layout,
                bool answerTime, Block& b, bool first, Besides besides) {
    const auto& rows = b.rows;
    auto& staffed = b.staffed;
    auto& text = b.text;
    staffed.assign(rows.size(), {});
    text.assign(rows.size(), {});
    b.failures.assign(rows.size(), {});
    OnBothCores(
        rows.size(),
        [&](std::size_t i) {
            std::string why;
            try {
                staffed[i] = planning::StaffInterval(base, rows[i]);
            } catch (const planning::IntervalError& e) {
                why = e.what();
            } catch (const tavik::Error& e) {
                why = e.what();
            }
            if (!why.empty()) {
                staffed[i] = Unstaffed(base, rows[i]);
                b.failures[i] = name + ":" + std::to_string(rows[i].line) + ": " + why;
            } else if (!answerTime && !rows[i].answerTime) {
                // Without an answer time there is no service level to give.
                staffed[i].figures.serviceLevel = planning::kNone;
            }
            text[i] = layout.Row(rows[i], staffed[i], first && i == 0, why);
        },
        besides);
}

// Contacts at once for every row without its own, and one's own factor;
// refused here, before any row is read.
planning::Concurrency ReadConcurrency(const Options& o) {
    planning::Concurrency c;
    if (o.has("--concurrency")) {
        c.contacts = o.number("--concurrency");
    }
    if (o.has("--concurrency-factor")) {
        c.factor = o.number("--concurrency-factor");
    }
    try {
        planning::ConcurrencyFactor(c);
    } catch (const planning::ConcurrencyError& e) {
        const bool factor = e.rule() == planning::ConcurrencyRule::FactorRange ||
                            (e.rule() == planning::ConcurrencyRule::NoUsualFactor && c.factor);
        throw UsageError(std::string(factor ? "--concurrency-factor: " : "--concurrency: ") +
                         e.what());
    }
    return c;
}

} // namespace

void RequireTarget(const Options& o, const char* besides) {
    for (const char* target : {"--service-level", "--asa", "--max-occupancy", "--max-abandon"}) {
        if (o.has(target)) {
            return;
        }
    }
    throw UsageError(std::string("agents needs a target: ") + kTargets + besides);
}

void IntervalBatch(const Options& o, std::ostream& out) {
    for (const char* traffic :
         {"--traffic", "--users", "--per-user", "--calls", "--ccs", "--around"}) {
        if (o.has(traffic)) {
            throw UsageError(std::string(traffic) +
                             ": not with --intervals, which gives the calls");
        }
    }
    if (o.has("--service-level")) {
        o.require("--answer-time");
    }
    planning::IntervalDefaults defaults;
    defaults.period = o.number("--period", "1800");
    defaults.serviceLevel = o.has("--service-level");
    defaults.otherTarget = o.has("--asa") || o.has("--max-occupancy") || o.has("--max-abandon");
    defaults.answerTime = o.has("--answer-time");
    defaults.concurrency = ReadConcurrency(o);
    BatchInput input(o, o.text("--intervals", "-"));
    BatchShape shape = CheckRows(input, o, defaults);
    // Callers hang up in the rows with a patience of their own, or in all
    // of them after --patience.
    shape.abandon = o.has("--patience") || shape.patience;
    shape.answerTime = o.has("--answer-time");
    shape.concurrency =
        shape.columns.concurrency || o.has("--concurrency") || o.has("--concurrency-factor");
    const planning::Question base = BaseQuestion(o, defaults, shape.abandon);
    const BatchLayout layout(shape, o.flag("--json")  ? BatchLayout::JsonArray
                                    : o.flag("--csv") ? BatchLayout::Csv
                                                      : BatchLayout::Text);
    // The options' own values are checked before any output, as the rows are.
    Refusing("--period", [&] {
        using tavik::planner::CheckInput;
        using tavik::planner::Input;
        CheckInput(Input::Period, base.traffic.period);
        CheckInput(Input::AnswerTime, base.answerTime.value_or(0));
        CheckInput(Input::Shrinkage, base.shrinkage);
        const std::pair<Input, std::optional<double>> targets[] = {
            {Input::ServiceLevel, base.serviceLevel},
            {Input::Asa, base.asa},
            {Input::MaxOccupancy, base.maxOccupancy},
            {Input::MaxAbandon, base.maxAbandon}};
        for (const auto& [input, value] : targets) {
            if (value) {
                CheckInput(input, *value);
            }
        }
        if (o.has("--patience")) {
            CheckInput(Input::Patience, base.patience);
        }
    });
    o.StartOutput();
    out << layout.Head(defaults.period);
    planning::DayTotals totals(shape.columns.queue);
    planning::IntervalReader reader(input.Open(), input.name(), defaults);
    // Two blocks: the next is read while the cores staff the one before.
    Block blocks[2];
    bool more = true;
    const auto read = [&](Block& b) {
        b.rows.clear();
        planning::Interval row;
        while (more && b.rows.size() < kBlockRows && (more = reader.Next(row))) {
            b.rows.push_back(std::move(row));
        }
    };
    read(blocks[0]);
    std::vector<std::string> failures;
    std::size_t failed = 0;
    bool first = true;
    for (std::size_t at = 0; !blocks[at].rows.empty(); at = 1 - at) {
        Block& block = blocks[at];
        StaffBlock(base, input.name(), layout, shape.answerTime, block, first,
                   [&] { read(blocks[1 - at]); });
        first = false;
        for (std::size_t i = 0; i < block.rows.size(); ++i) {
            out << block.text[i];
            if (block.failures[i].empty()) {
                totals.Add(block.rows[i], block.staffed[i]);
            } else if (++failed <= kShownFailures) {
                failures.push_back(std::move(block.failures[i]));
            }
        }
    }
    input.Check();
    out << layout.Tail(totals);
    if (failed > 0) {
        std::string all;
        for (const std::string& f : failures) {
            all += all.empty() ? "" : "\nerlangb: ";
            all += f;
        }
        if (failed > failures.size()) {
            all += "\nerlangb: … and " + std::to_string(failed - failures.size()) + " more rows";
        }
        all += "\nerlangb: rows not staffed: " + std::to_string(failed) +
               " (the totals leave them out)";
        throw tavik::Error(all);
    }
}

} // namespace erlangb
