/*
 * Answers agents --intervals. It reads the options into a DayQuestion and checks it, opens the
 * interval source, and lets the DayStager check the whole file before staffing and writing each
 * row as it is computed. All checks, including Refuse, run before StartOutput, so a usage error
 * leaves the output empty; rows written after StartOutput go out at once. Refusals from the
 * question, the stager and the file become UsageErrors named by the options that gave them. Rows
 * the stager could not staff end the run with a tavik::Error once the totals are written.
 */
#include "interval_batch.h"

#include "batch_input.h"
#include "batch_layout.h"
#include "inputs.h"
#include "tavik/planning/day_stager.h"
#include "tavik/planning/input_file.h"

#include <memory>
#include <optional>
#include <string>

namespace erlangb {

namespace planning = tavik::planning;

namespace {

constexpr const char* kTargets = "--service-level L (with --answer-time W), --asa Q, "
                                 "--max-occupancy O or, with --patience, --max-abandon B";

// An absent option stays nullopt, so the question can tell a target or limit that was not given
// apart from any number, zero included.
std::optional<double> Given(const Options& o, const char* name) {
    return o.has(name) ? std::optional<double>(o.number(name)) : std::nullopt;
}

// The options as the day's question.
planning::DayQuestion ReadDayQuestion(const Options& o) {
    planning::DayQuestion q;
    // The period's fallback text goes through number() like a given value, and reading it marks
    // --period as used.
    q.period = o.number("--period", "1800");
    q.answerTime = Given(o, "--answer-time");
    q.serviceLevel = Given(o, "--service-level");
    q.asa = Given(o, "--asa");
    q.maxOccupancy = Given(o, "--max-occupancy");
    q.maxAbandon = Given(o, "--max-abandon");
    q.patience = Given(o, "--patience");
    q.shrinkage = o.number("--shrinkage", "0");
    q.concurrency.contacts = Given(o, "--concurrency");
    q.concurrency.factor = Given(o, "--concurrency-factor");
    // Only "empty" (the fallback) and "steady" are accepted. "empty" leaves q.start as DayQuestion
    // initialises it.
    const std::string start = o.text("--start", "empty");
    if (start == "steady") {
        q.start = planning::DayStart::Steady;
    } else if (start != "empty") {
        std::string why = "--start: empty or steady, not '";
        why += start;
        why += "'";
        throw UsageError(why);
    }
    return q;
}

// The question's own refusals, said by the options that gave them.
void CheckQuestion(const planning::DayQuestion& q) {
    try {
        planning::CheckDayQuestion(q);
    } catch (const planning::DayError& e) {
        // The missing answer time is the one DayError given its own message. Every other DayError
        // keeps the stager's text.
        if (e.rule == planning::DayRule::AnswerTimeNeeded) {
            throw UsageError("missing --answer-time");
        }
        throw UsageError(e.what());
    } catch (const planning::ConcurrencyError& e) {
        // A factor out of range always blames --concurrency-factor. The no-usual-factor rule
        // blames it only when a factor was given, and blames --concurrency otherwise.
        const bool factor =
            e.rule() == planning::ConcurrencyRule::FactorRange ||
            (e.rule() == planning::ConcurrencyRule::NoUsualFactor && q.concurrency.factor);
        throw UsageError(std::string(factor ? "--concurrency-factor: " : "--concurrency: ") +
                         e.what());
    }
}

// The stager's refusals of the question and the file, said by the options
// that gave them.
template <class F> auto Said(F call) -> decltype(call()) {
    try {
        return call();
    } catch (const tavik::planner::DomainError& e) {
        // A missing target gets a message listing every option and column that could supply one.
        if (e.rule() == tavik::planner::Rule::TargetRequired) {
            throw UsageError(std::string("agents needs a target: ") + kTargets +
                             ", or a column service_level or asa");
        }
        // Other domain errors are rethrown inside Refusing, so OptionOf prefixes the option of the
        // refused input, with --period standing for the traffic's.
        return Refusing("--period", [&]() -> decltype(call()) { throw e; });
    } catch (const planning::DayError& e) {
        if (e.rule == planning::DayRule::AbandonNeedsPatience) {
            throw UsageError("--max-abandon: only with --patience or a column patience, for "
                             "callers who hang up");
        }
        throw UsageError(e.what());
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
}

// Where the file's text comes from: a file or standard input, or a test's
// stream in its place.
struct Source {
    // Set only when a file is opened. The InputFile lives on the heap, so moving the Source out of
    // Open leaves `in` pointing at its stream.
    std::unique_ptr<planning::InputFile> file;
    std::istream* in = nullptr;
    std::string name;
};

Source Open(const Options& o) {
    const std::string path = o.text("--intervals", "-");
    Source s;
    s.name = path == "-" ? "stdin" : path;
    if (!o.limits().allowFiles && path != "-") {
        throw UsageError("--intervals: reading files is turned off");
    }
    // A test's stream replaces standard input only for "-". A named path is still opened as a
    // file.
    if (path == "-" && o.limits().input != &std::cin) {
        s.in = o.limits().input;
        return s;
    }
    try {
        s.file = std::make_unique<planning::InputFile>(path, planning::kDayMostBytes);
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
    s.in = &s.file->stream();
    return s;
}

// The file read once and checked: its faults, a reading that failed and
// the limits passed are usage errors.
const planning::DayCheck& CheckFile(planning::DayStager& stager, const Source& source,
                                    BatchShape& shape, double period) {
    // Check reads the file once, and each row widens the batch shape so the layout knows its
    // column widths before anything is written.
    const planning::DayCheck* check = Said([&] {
        return &stager.Check([&](const planning::Interval& row) { shape.Widen(row, period); });
    });
    if (source.file) {
        // The file's own check, made after the rows were read, turns a failed read or a passed
        // size limit into a usage error.
        Said([&] { source.file->Check(); });
    }
    RaiseProblems(check->problems);
    // A header alone staffs nothing: that is no success (a file read twice
    // from a pipe once gave an empty plan and status 0).
    if (check->rows == 0) {
        // A file with a header and no rows fails here with status 2, instead of printing an empty
        // plan.
        throw UsageError(source.name + ": no rows below the header");
    }
    // The layout is built from these fields, so they must be copied before BatchLayout is
    // constructed.
    shape.day = check->shape;
    shape.minutes = check->minutes;
    return *check;
}

// Joins one line per recorded failure as NAME:LINE: why. RunErlangB prefixes only the first line,
// so later lines carry "erlangb: " themselves. If 12 rows failed and 10 were recorded, a line adds
// "… and 2 more rows".
[[noreturn]] void RaiseFailures(const planning::DayStager& stager, const std::string& name) {
    std::string all;
    for (const planning::RowFailure& f : stager.failures()) {
        all += all.empty() ? "" : "\nerlangb: ";
        all += name + ":" + std::to_string(f.line) + ": " + f.why;
    }
    if (stager.failed() > stager.failures().size()) {
        all += "\nerlangb: … and " + std::to_string(stager.failed() - stager.failures().size()) +
               " more rows";
    }
    all += "\nerlangb: rows not staffed: " + std::to_string(stager.failed()) +
           " (the totals leave them out)";
    // A tavik::Error rather than a UsageError, so the exit status is 1 and the rows already
    // written stay out.
    throw tavik::Error(all);
}

} // namespace

void IntervalBatch(const Options& o, std::ostream& out) {
    // The file supplies calls per row, so every other traffic form, and --around, conflicts with
    // it.
    for (const char* traffic :
         {"--traffic", "--users", "--per-user", "--calls", "--ccs", "--around"}) {
        if (o.has(traffic)) {
            throw UsageError(std::string(traffic) +
                             ": not with --intervals, which gives the calls");
        }
    }
    const planning::DayQuestion q = ReadDayQuestion(o);
    CheckQuestion(q);
    const Source source = Open(o);
    planning::DayStager stager(*source.in, source.name, q);
    BatchShape shape;
    CheckFile(stager, source, shape, q.period);
    // Wrapped in Said so that anything Refuse throws is still a usage error, raised while nothing
    // has been written.
    Said([&] { stager.Refuse(); });
    // --json is tested first, but Options already refuses --json and --csv together.
    const BatchLayout layout(shape, o.flag("--json")  ? BatchLayout::JsonArray
                                    : o.flag("--csv") ? BatchLayout::Csv
                                                      : BatchLayout::Text);
    // From here on, what is written goes straight to the caller's stream, and requireAllUsed runs
    // inside this call.
    o.StartOutput();
    out << layout.Head(q.period);
    bool first = true;
    stager.Staff([&](const planning::Interval& row, const planning::StaffedInterval& s,
                     const planning::RowFailure* failure) {
        // A row the stager could not staff is still written, with its reason passed to the layout.
        out << layout.Row(row, s, first, failure ? failure->why : std::string());
        first = false;
    });
    out << layout.Tail(stager.totals());
    // Failures are raised only after the tail, so the totals, which leave those rows out, are
    // already written.
    if (stager.failed() > 0) {
        RaiseFailures(stager, source.name);
    }
}

} // namespace erlangb
