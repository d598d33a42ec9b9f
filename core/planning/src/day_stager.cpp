/*
 * Reads a day's interval file and staffs each of its rows, in blocks handed to OnBothCores.
 * DayStager::Check reads the whole input once, draining a stream into held_. It parses it with
 * IntervalReader to count rows, queues and problems, and caches the result. Staff calls Check and
 * Refuse, then parses the same text a second time, staffing up to 1024 rows per block while the
 * next block is read. It unfolds the dynamic figures in file order and passes each row to a sink
 * and to the totals. The helpers build the base Question used for every row and turn rule breaks
 * into errors.
 */
#include "tavik/planning/day_stager.h"

#include "tavik/planner/inputs.h"
#include "tavik/planning/both_cores.h"
#include "tavik/planning/input_file.h"

#include <cmath>
#include <streambuf>
#include <unordered_set>
#include <utility>

namespace tavik::planning {

namespace {

// The rows staffed at once: small enough that a stop is heeded soon.
constexpr std::size_t kDayBlockRows = 1024;

// A stream over text it does not own.
class ViewBuffer : public std::streambuf {
public:
    explicit ViewBuffer(std::string_view text) {
        // setg needs char*; the get area spans exactly the view's bytes, so the text must outlive
        // the buffer and any istream over it.
        char* at = const_cast<char*>(text.data()); // only ever read
        setg(at, at, at + text.size());
    }
};

std::string Why(DayRule rule, const std::string& name, int line, std::size_t limit) {
    switch (rule) {
    case DayRule::AnswerTimeNeeded:
        return "a service-level target needs an answer time";
    case DayRule::AbandonNeedsPatience:
        return "an abandonment target needs callers with a patience";
    case DayRule::TooManyQueues:
        return name + ":" + std::to_string(line) + ": column queue: more than " +
               std::to_string(limit) + " queues";
    }
    return {};
}

// The question each row is staffed on: Erlang A with the day's patience,
// else Erlang C (a row with a patience of its own is Erlang A anyway).
Question RowBase(const DayQuestion& q) {
    Question base;
    base.model = q.patience ? Model::ErlangA : Model::ErlangC;
    // Every row is asked for its agent count.
    base.goal = Goal::Count;
    if (q.patience) {
        base.patience = *q.patience;
    }
    base.traffic.period = q.period;
    // A question without an answer time is staffed with 0; the service level this would give is
    // blanked afterwards in StaffBlock and Unfold.
    base.answerTime = q.answerTime.value_or(0);
    base.serviceLevel = q.serviceLevel;
    base.asa = q.asa;
    base.maxOccupancy = q.maxOccupancy;
    base.maxAbandon = q.maxAbandon;
    base.shrinkage = q.shrinkage;
    return base;
}

// A row without figures, its traffic still said.
StaffedInterval Unstaffed(const Question& base, const Interval& row) {
    StaffedInterval s;
    // The row's own minutes win over the day's period: 15 minutes give 900 s, and 100 calls of 180
    // s hold at factor 1 give 100 * 180 / 1 / 900 = 20 erlangs.
    s.period = row.minutes ? row.minutes * 60.0 : base.traffic.period;
    s.traffic = row.calls * row.hold / row.factor / s.period;
    // Only count and scheduled are set to kNone; the other figures keep their defaults.
    s.figures.count = s.figures.scheduled = kNone;
    return s;
}

// One block of rows with their figures and failures, the three vectors kept index-aligned by
// StaffBlock.
struct Block {
    std::vector<Interval> rows;
    std::vector<StaffedInterval> staffed;
    std::vector<RowFailure> failures; // why empty for a row staffed
};

// The row's dynamic figures, in the file's order; a row the chain cannot
// follow fails as a row the staffing cannot staff.
void Unfold(DayUnfolding& unfolding, const Question& base, bool answerTime, Block& b,
            std::size_t i) {
    const Interval& row = b.rows[i];
    // A row that already failed staffing is not advanced; End is called for its queue instead.
    if (b.failures[i].cause) {
        unfolding.End(row.queue);
        return;
    }
    try {
        unfolding.Advance(base, row, b.staffed[i]);
        // The same blanking as in StaffBlock, this time for the dynamic service level.
        if (!answerTime && !row.answerTime) {
            b.staffed[i].dynamic.serviceLevel = kNone;
        }
    } catch (const Error& e) {
        // A chain error replaces the row's figures with Unstaffed and is wrapped with the row's
        // line, so Staff treats it as it treats a staffing failure.
        b.failures[i] = {
            row.line, e.what(),
            std::make_exception_ptr(IntervalError(row.line, e.what(), std::current_exception()))};
        b.staffed[i] = Unstaffed(base, row);
    }
}

// staffed and failures are sized to the row count first, so each index writes only its own slot
// while OnBothCores works; read is also handed over to fill the other block.
void StaffBlock(const Question& base, bool answerTime, Block& b,
                const std::function<void()>& read) {
    const std::size_t n = b.rows.size();
    b.staffed.assign(n, {});
    b.failures.assign(n, {});
    OnBothCores(
        n,
        [&](std::size_t i) {
            const Interval& row = b.rows[i];
            try {
                b.staffed[i] = StaffInterval(base, row);
                if (!answerTime && !row.answerTime) {
                    // Without an answer time there is no service level to give.
                    b.staffed[i].figures.serviceLevel = kNone;
                }
                // Success leaves failures[i] without a cause, which is how Unfold and Staff tell a
                // staffed row from a failed one.
                return;
            } catch (const IntervalError& e) {
                // An IntervalError already carries its line and is kept as it is.
                b.failures[i] = {row.line, e.what(), std::current_exception()};
            } catch (const Error& e) {
                // Said with its line, as the row's own errors are.
                b.failures[i] = {row.line, e.what(),
                                 std::make_exception_ptr(
                                     IntervalError(row.line, e.what(), std::current_exception()))};
            }
            // Reached only after one of the catches, so a failed row still has its traffic.
            b.staffed[i] = Unstaffed(base, row);
        },
        read);
}

} // namespace

// The base is initialised before the members, so Why reads name before it is moved into the field.
DayError::DayError(DayRule rule, std::string name, int line, std::size_t limit)
    : Error(Why(rule, name, line, limit)), rule(rule), name(std::move(name)), line(line),
      limit(limit) {}

// Patience is copied only for Erlang A; fields not set here, such as start and concurrency, keep
// DayQuestion's defaults.
DayQuestion DayQuestionOf(const Question& base) {
    DayQuestion q;
    q.period = base.traffic.period;
    q.answerTime = base.answerTime;
    q.serviceLevel = base.serviceLevel;
    q.asa = base.asa;
    q.maxOccupancy = base.maxOccupancy;
    q.maxAbandon = base.maxAbandon;
    if (base.model == Model::ErlangA) {
        q.patience = base.patience;
    }
    q.shrinkage = base.shrinkage;
    return q;
}

// ConcurrencyFactor's result is discarded, so it is called for its check alone.
void CheckDayQuestion(const DayQuestion& q) {
    if (q.serviceLevel && !q.answerTime) {
        throw DayError(DayRule::AnswerTimeNeeded);
    }
    ConcurrencyFactor(q.concurrency);
}

// Gathers every refusal instead of stopping at the first. The target-required refusal comes first
// when neither the question nor any column gives a target. Then each input that is present is
// checked by planner::CheckInput in the table's order, and absent ones are skipped.
std::vector<planner::DomainError> CheckDay(const DayQuestion& q, const IntervalColumns& columns) {
    std::vector<planner::DomainError> refused;
    if (!q.serviceLevel && !q.asa && !q.maxOccupancy && !q.maxAbandon && !columns.AnyTarget()) {
        refused.emplace_back(Input::ServiceLevel, planner::Rule::TargetRequired);
    }
    const std::pair<Input, std::optional<double>> inputs[] = {{Input::ServiceLevel, q.serviceLevel},
                                                              {Input::AnswerTime, q.answerTime},
                                                              {Input::Asa, q.asa},
                                                              {Input::MaxOccupancy, q.maxOccupancy},
                                                              {Input::MaxAbandon, q.maxAbandon},
                                                              {Input::Shrinkage, q.shrinkage},
                                                              {Input::Period, q.period},
                                                              {Input::Patience, q.patience}};
    for (const auto& [input, value] : inputs) {
        if (!value) {
            continue;
        }
        try {
            planner::CheckInput(input, *value);
        } catch (const planner::DomainError& e) {
            refused.push_back(e);
        }
    }
    return refused;
}

std::vector<planner::DomainError> CheckDay(const Question& base, const IntervalColumns& columns) {
    return CheckDay(DayQuestionOf(base), columns);
}

// text_ stays empty until Check drains the stream, so the stream must last until then.
DayStager::DayStager(std::istream& in, std::string name, DayQuestion q, DayRules rules)
    : in_(&in), name_(std::move(name)), q_(std::move(q)), rules_(rules) {}

DayStager::DayStager(std::string_view text, std::string name, DayQuestion q, DayRules rules)
    : text_(text), name_(std::move(name)), q_(std::move(q)), rules_(rules) {}

DayStager::~DayStager() = default;

// Only the presence of each target reaches the reader; their values stay in q_.
IntervalDefaults DayStager::Defaults() const {
    IntervalDefaults d;
    d.period = q_.period;
    d.serviceLevel = q_.serviceLevel.has_value();
    d.otherTarget = q_.asa || q_.maxOccupancy || q_.maxAbandon;
    d.answerTime = q_.answerTime.has_value();
    d.concurrency = q_.concurrency;
    return d;
}

// Cached: only the first call reads and parses, so a seen callback passed to a later call sees no
// rows.
const DayCheck& DayStager::Check(const std::function<void(const Interval&)>& seen) {
    if (checked_) {
        return check_;
    }
    checked_ = true;
    if (in_) {
        // Read once, whatever the stream is: a pipe gives its bytes only once.
        char buffer[65536];
        // The loop runs while a full buffer was read or a final short read gave bytes. The limit
        // is checked after each append, so at most 64 KiB beyond mostBytes is ever held.
        while (in_->read(buffer, sizeof buffer) || in_->gcount() > 0) {
            held_.append(buffer, static_cast<std::size_t>(in_->gcount()));
            if (held_.size() > rules_.mostBytes) {
                throw FileError(name_, rules_.mostBytes);
            }
        }
        // text_ now views held_, which lives as long as the stager, so Staff can parse it again.
        text_ = held_;
    } else if (text_.size() > rules_.mostBytes) {
        throw FileError(name_, rules_.mostBytes);
    }
    ViewBuffer buffer(text_);
    std::istream text(&buffer);
    IntervalReader reader(text, name_, Defaults());
    check_.columns = reader.columns();
    // Only when no row is bad; a file with bad rows is reported through badRows instead.
    if (reader.badRows() == 0 && !q_.serviceLevel && !q_.asa && !q_.maxOccupancy &&
        !q_.maxAbandon && !check_.columns.AnyTarget()) {
        // Said once for the file rather than for every row.
        throw planner::DomainError(Input::ServiceLevel, planner::Rule::TargetRequired);
    }
    std::unordered_set<std::string> queues;
    Interval row;
    while (reader.Next(row)) {
        // A NaN patience means the row has none of its own.
        check_.patience = check_.patience || !std::isnan(row.patience);
        check_.minutes = check_.minutes || row.minutes != 0;
        ++check_.rows;
        // insert().second is true only for a new name, so the limit is tested once per new queue;
        // with a limit of 50, the 51st name throws at its row's line.
        if (check_.columns.queue && queues.insert(row.queue).second &&
            queues.size() > rules_.mostQueues) {
            throw DayError(DayRule::TooManyQueues, name_, row.line, rules_.mostQueues);
        }
        if (seen) {
            seen(row);
        }
    }
    check_.queues = queues.size();
    check_.faults = reader.faults();
    check_.problems = reader.Problems();
    check_.badRows = reader.badRows();
    check_.shape.queue = check_.columns.queue;
    // The factor column is shown when the file has a concurrency column or the question sets
    // contacts or a factor.
    check_.shape.factor = check_.columns.concurrency || q_.concurrency.contacts.has_value() ||
                          q_.concurrency.factor.has_value();
    // The abandonment column is shown when either the day or any row gives a patience.
    check_.shape.abandon = q_.patience || check_.patience;
    check_.shape.answerTime = q_.answerTime || check_.columns.answerTime;
    return check_;
}

// The order fixes which error is thrown first: a missing target, then a maximum abandonment with
// no patience anywhere, then the first other refused input.
void DayStager::Refuse() const {
    const auto refused = CheckDay(q_, check_.columns);
    if (!refused.empty() && refused.front().rule() == planner::Rule::TargetRequired) {
        throw refused.front();
    }
    if (q_.maxAbandon && !q_.patience && !check_.patience) {
        throw DayError(DayRule::AbandonNeedsPatience);
    }
    if (!refused.empty()) {
        throw refused.front();
    }
}

// A row's own target overrides the day's; with neither present the result is nullopt, and the row
// counts toward no below-target total.
std::optional<double> DayStager::ServiceLevelTarget(const Interval& row) const {
    return row.serviceLevel ? row.serviceLevel : q_.serviceLevel;
}

// Returns false only when progress declines. progress is asked before each block, with the rows
// done and the total from Check, and once more at the end. Under FailTheDay, the first failing
// row's error is thrown after the rows before it have reached the sink.
bool DayStager::Staff(const DaySink& sink, const DayProgress& progress) {
    Check();
    Refuse();
    const Question base = RowBase(q_);
    ViewBuffer buffer(text_);
    std::istream text(&buffer);
    IntervalReader reader(text, name_, Defaults());
    totals_ = DayTotals(check_.columns.queue);
    failures_.clear();
    failed_ = 0;
    // Two blocks: the next is read while the cores staff the one before.
    Block blocks[2];
    bool more = true;
    const auto read = [&](Block& b) {
        b.rows.clear();
        Interval row;
        // more is cleared at the end of input and never set again. The size test comes before
        // Next, so a full block never reads a row it cannot hold.
        while (more && b.rows.size() < kDayBlockRows && (more = reader.Next(row))) {
            b.rows.push_back(std::move(row));
        }
    };
    read(blocks[0]);
    DayUnfolding unfolding(q_.start);
    std::size_t done = 0;
    // at alternates 0, 1, 0…; with 2500 rows the blocks hold 1024, 1024 and 452 rows, then an
    // empty one ends the loop.
    for (std::size_t at = 0; !blocks[at].rows.empty(); at = 1 - at) {
        if (progress && !progress(done, check_.rows)) {
            return false;
        }
        Block& b = blocks[at];
        // The read fills the other block while this one is staffed, so the two never share rows.
        StaffBlock(base, q_.answerTime.has_value(), b, [&] { read(blocks[1 - at]); });
        for (std::size_t i = 0; i < b.rows.size(); ++i) {
            // Unfolding stays serial and in file order, after the block is staffed in parallel.
            Unfold(unfolding, base, q_.answerTime.has_value(), b, i);
            const RowFailure* failure = b.failures[i].cause ? &b.failures[i] : nullptr;
            if (failure && rules_.onFailure == RowFailurePolicy::FailTheDay) {
                std::rethrow_exception(failure->cause);
            }
            if (sink) {
                sink(b.rows[i], b.staffed[i], failure);
            }
            if (!failure) {
                totals_.Add(b.rows[i], b.staffed[i], ServiceLevelTarget(b.rows[i]));
            } else if (++failed_ <= kDayShownFailures) {
                failures_.push_back(std::move(b.failures[i]));
            }
        }
        done += b.rows.size();
    }
    return !progress || progress(done, check_.rows);
}

} // namespace tavik::planning
