// erlangb overflow and offered: the traffic a group overflows, the loss or
// the size of an overflow group behind parcels of traffic by each method,
// and the offered traffic behind a measured carried traffic.
#include "inputs.h"
#include "planner_commands.h"
#include "question_options.h"
#include "tavik/planning/overflow.h"
#include "tavik/planning/text.h"

#include <cmath>

namespace erlangb {

namespace planning = tavik::planning;
using planning::OverflowMethod;

namespace {

// Each method gives its --method spelling. EquivalentRandom leaves the switch and reaches the
// "ert" after it, as does any value that no case matches.
const char* MethodName(OverflowMethod m) {
    switch (m) {
    case OverflowMethod::Rapp:
        return "rapp";
    case OverflowMethod::Hayward:
        return "hayward";
    case OverflowMethod::Exact:
        return "exact";
    case OverflowMethod::EquivalentRandom:
        break;
    }
    return "ert";
}

// The accepted spellings are exactly MethodName's names for the entries of kOverflowMethods, and
// "ert" is the default. An unmatched name is a usage error, quoted through Printable.
OverflowMethod ReadMethod(const Options& o) {
    const std::string name = o.text("--method", "ert");
    for (OverflowMethod m : planning::kOverflowMethods) {
        if (name == MethodName(m)) {
            return m;
        }
    }
    throw UsageError("--method: '" + planning::Printable(name) +
                     "' is not ert, rapp, hayward or exact");
}

// --parcel N:A, the channels of a primary group and the traffic offered to it.
planning::OverflowParcel ReadParcel(const Options& o, const std::string& text) {
    // Splits at the first colon only, so "12:3.5" gives channels "12" and traffic "3.5". Any later
    // colon stays in the traffic part, and o.decimal judges that part under --parcel.
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        throw UsageError("--parcel: '" + planning::Printable(text) + "' is not CHANNELS:TRAFFIC");
    }
    return {o.decimal("--parcel", text.substr(0, colon)),
            o.decimal("--parcel", text.substr(colon + 1))};
}

// A figure of the answer: the header, JSON key and value, with its text.
void Add(FigureTable& t, const char* header, const char* key, double value,
         std::string (*format)(Real)) {
    // Each call appends one column: its header, its key, a non-text flag, and the value in both
    // the text row and the number row.
    t.headers.emplace_back(header);
    t.keys.emplace_back(key);
    t.isText.push_back(false);
    // Row 0 is created only on the first call, so a table that already holds a row (Group's method
    // row) is extended rather than given a second row.
    if (t.cells.empty()) {
        t.cells.emplace_back();
        t.numbers.emplace_back();
    }
    // NaN is shown as "-" in text but kept as NaN among the numbers.
    t.cells[0].push_back(std::isnan(value) ? "-" : format(value));
    t.numbers[0].push_back(value);
}

void AddMoments(FigureTable& t, const tavik::planner::OverflowMoments& m) {
    // Add takes doubles, so the extended moments are narrowed first; all three are shown to six
    // significant digits.
    const auto mean = static_cast<double>(m.mean), variance = static_cast<double>(m.variance);
    Add(t, "overflow mean", "overflow_mean", mean, Probability);
    Add(t, "overflow variance", "overflow_variance", variance, Probability);
    Add(t, "peakedness", "peakedness", static_cast<double>(m.peakedness), Probability);
}

// The moments of one group's overflow: --channels N --traffic A.
void Moments(const Options& o, std::ostream& out) {
    // The one-group question goes through the same option path as batch questions, and only the
    // moments of its answer are kept.
    const tavik::planner::OverflowMoments m =
        OptionAnswer(OptionQuestion(planning::BatchCommand::Overflow, o)).moments;
    FigureTable t;
    AddMoments(t, m);
    WriteBlock(t, o, out);
}

planning::OverflowQuestion ReadQuestion(const Options& o) {
    planning::OverflowQuestion q;
    for (const std::string& p : o.all("--parcel")) {
        q.parcels.push_back(ReadParcel(o, p));
    }
    const bool moments = o.has("--mean") || o.has("--variance");
    // Exactly one description is allowed: parcels without --mean and --variance, or moments
    // without any parcel. Giving both, or neither, is refused. Because either moment option alone
    // sets moments, the two requires below insist on the pair.
    if (moments == !q.parcels.empty()) {
        throw UsageError("give --parcel N:A (as often as there are parcels), or --mean and "
                         "--variance, not both");
    }
    if (moments) {
        o.require("--mean");
        o.require("--variance");
        q.mean = o.number("--mean");
        q.variance = o.number("--variance");
    }
    // Exactly one goal: --overflow-channels asks for the figures of that group, --loss for the
    // group size that reaches the loss.
    if (o.has("--overflow-channels") == o.has("--loss")) {
        throw UsageError("give --overflow-channels n or --loss G");
    }
    q.method = ReadMethod(o);
    if (moments && q.method == OverflowMethod::Exact) {
        throw UsageError("--method: exact needs the parcels, not --mean and --variance");
    }
    if (o.has("--loss")) {
        q.goal = planning::Goal::Count;
        q.loss = o.number("--loss");
    } else {
        q.goal = planning::Goal::Figures;
        q.channels = o.number("--overflow-channels");
    }
    q.around = ReadAround(o);
    q.compare = q.around > 0; // the table compares every method
    // The exact-state limit replaces the question's own value only when it is positive.
    if (o.limits().exactStates > 0) {
        q.exactStates = o.limits().exactStates;
    }
    return q;
}

// Every method's loss for the groups around the answer, side by side.
void WriteComparison(const planning::OverflowAnswer& a, const Options& o, std::ostream& out) {
    FigureTable t;
    // A channels column, the four methods' losses in the order row.loss holds them, then the
    // answer marker. The keys reuse the headers.
    t.headers = {"channels", "ert", "rapp", "hayward", "exact", "answer"};
    t.keys = t.headers;
    t.isText.assign(t.keys.size(), false);
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        const planning::OverflowRow& row = a.rows[r];
        std::vector<std::string> cells{Count(row.channels)};
        std::vector<double> numbers{row.channels};
        for (double loss : row.loss) {
            cells.push_back(std::isnan(loss) ? "-" : Probability(loss));
            numbers.push_back(loss);
        }
        // The answer row is marked "*" in text and 1 in numbers; every other row gets "" and 0.
        const bool answer = static_cast<int>(r) == a.answerRow;
        cells.emplace_back(answer ? "*" : "");
        numbers.push_back(answer);
        t.cells.push_back(std::move(cells));
        t.numbers.push_back(std::move(numbers));
    }
    WriteTable(t, o, out);
}

// The overflow group behind the parcels by one method.
void Group(const Options& o, std::ostream& out) {
    const planning::OverflowQuestion q = ReadQuestion(o);
    planning::OverflowAnswer a;
    try {
        // Input errors from the solver become usage errors that name the option of the failing
        // field.
        a = planning::SolveOverflow(q);
    } catch (const planning::OverflowInputError& e) {
        throw UsageError(planning::OptionName(e.field()) + ": " + e.what());
    }
    const planning::MethodAnswer& m = a.chosen(q.method);
    if (m.error) {
        try {
            // The chosen method's failure is held as an exception pointer. Rethrowing it lets a
            // DomainError be reworded as a usage error, while any other exception type leaves
            // Group unchanged.
            std::rethrow_exception(m.error);
        } catch (const tavik::planner::DomainError& e) {
            // The parcels' channels and traffic (the exact chain's whole channels).
            const bool parcel = e.input() == tavik::planner::Input::Channels ||
                                e.input() == tavik::planner::Input::Traffic;
            throw UsageError((parcel ? "--parcel" : OptionOf(e.input(), "--parcel")) + ": " +
                             e.what());
        }
    }
    // With --around, the comparison table replaces the single-method block. The chosen method's
    // error has already been checked.
    if (q.around > 0) {
        WriteComparison(a, o, out);
        return;
    }
    FigureTable t;
    t.headers = {"method"};
    t.keys = {"method"};
    // The method column is written as a JSON string, so JSON takes its cell rather than the 0 in
    // numbers.
    t.isText = {true};
    t.cells = {{MethodName(q.method)}};
    t.numbers = {{0}};
    AddMoments(t, a.moments);
    Add(t, "equivalent traffic", "equivalent_traffic", m.equivalentTraffic, Erlangs);
    Add(t, "equivalent channels", "equivalent_channels", m.equivalentChannels, Erlangs);
    Add(t, "channels", "channels", m.channels, [](Real n) {
        return ShortestDouble(static_cast<double>(n)); // a whole count, or the real one given
    });
    Add(t, "loss", "loss", m.loss, Probability);
    Add(t, "lost traffic", "lost_traffic", m.lostTraffic, Erlangs);
    WriteBlock(t, o, out);
}

} // namespace

// --channels asks for the overflow moments of one group; without it, the question is about the
// overflow group behind parcels or moments.
void Overflow(const Options& o, std::ostream& out) {
    if (o.has("--channels")) {
        Moments(o, out);
        return;
    }
    Group(o, out);
}

// Blocking and lost traffic are narrowed from the extended type to double, because Add takes
// doubles.
void Offered(const Options& o, std::ostream& out) {
    const tavik::planner::OfferedFigures f =
        OptionAnswer(OptionQuestion(planning::BatchCommand::Offered, o)).offered;
    FigureTable t;
    Add(t, "offered traffic", "offered_traffic", f.offeredTraffic, Erlangs);
    Add(t, "total offered", "total_offered", f.totalOffered, Erlangs);
    Add(t, "blocking", "blocking", static_cast<double>(f.blocking), Probability);
    Add(t, "lost traffic", "lost_traffic", static_cast<double>(f.lostTraffic), Erlangs);
    WriteBlock(t, o, out);
}

} // namespace erlangb
