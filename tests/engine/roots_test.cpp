// The planner's root finders: the root of a good bracket, a root at an end
// returned as it is, and a bracket that does not change sign, or has a NaN
// at an end, refused before the function is called once.
#include "roots.h"
#include "smallest_meeting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

using tavik::planner::IterationLimit;
using tavik::planner::Real;
using tavik::planner::detail::Brent;
using tavik::planner::detail::NoConvergence;
using tavik::planner::detail::NoSignChange;
using tavik::planner::detail::RisingRoot;
using tavik::planner::detail::SafeNewton;

// A quiet NaN stands in as f at one end of a bracket; the refusal cases pass it as fa or fb
// directly, so the finder must reject it without calling f.
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

// NaN equals NaN here: the error must carry the ends as they were given.
bool Same(Real a, Real b) {
    // The isnan branch is needed because a == b is false whenever either side is NaN, so the NaN
    // rows would fail on equality alone.
    return (tavik::planner::isnan(a) && tavik::planner::isnan(b)) || a == b;
}

// What call threw as NoSignChange, if it did.
template <class Call> std::optional<NoSignChange> Refusal(Call&& call) {
    // Only NoSignChange is caught here; any other exception leaves the test as an error, and a
    // call that returns normally yields nullopt, which the caller's ASSERT_TRUE reports.
    try {
        call();
    } catch (const NoSignChange& e) {
        return e;
    }
    return std::nullopt;
}

// One bracket the finder must solve: f is evaluated at a and b by the test itself and those values
// are handed to the finder along with the ends.
struct Found {
    const char* name;
    std::function<Real(Real)> f;
    Real a, b;
    Real root;
    Real tolerance; // 0: the root exactly
};

// fa and fb are given, not computed from f, so a case can pair an end with a value f never yields,
// such as NaN, and the finder must still refuse from them alone.
struct Refused {
    const char* name;
    Real a, fa, b, fb;
    const char* what;
};

TEST(Brent, FindsTheRootOfAGoodBracket) {
    const Found cases[] = {
        {"x^2 - 2", [](Real x) { return x * x - 2; }, 1, 2,
         TAVIK_REAL(1.4142135623730950488016887242097), 1e-17L},
        {"cos x - x", [](Real x) { return tavik::planner::cos(x) - x; }, 0, 1,
         TAVIK_REAL(0.73908513321516064165531208767387), 1e-17L},
        {"falling, b below a", [](Real x) { return 3 - x * x * x; }, 2, 0,
         TAVIK_REAL(1.4422495703074083823216383107801), 1e-17L},
        {"root at a", [](Real x) { return x - 1; }, 1, 3, 1, 0},
        {"root at b", [](Real x) { return 1 - x; }, -2, 1, 1, 0},
    };
    for (const Found& c : cases) {
        // The ends' values come from c.f, so for "falling, b below a" Brent gets a = 2 with f = -5
        // and b = 0 with f = 3, a reversed bracket that still changes sign.
        const Real root = Brent(c.f, c.a, c.f(c.a), c.b, c.f(c.b), 1e-18L, 1e-18L);
        // Exact equality is used for the roots at an end: for x - 1 on [1, 3], f(1) is already 0,
        // so the finder must return 1 as given rather than an approximation.
        if (c.tolerance == 0) {
            EXPECT_EQ(root, c.root) << c.name;
        } else {
            EXPECT_LE(tavik::planner::fabs(root - c.root), c.tolerance) << c.name << ": " << root;
        }
    }
}

TEST(Brent, RefusesABracketThatDoesNotChangeSign) {
    const Refused cases[] = {
        {"both above 0", -1, 2, 2, 5,
         "Brent: the bracket [-1, 2] does not change sign: f(-1) = 2, f(2) = 5"},
        {"both below 0", 0.5, -0.25, 4, -3,
         "Brent: the bracket [0.5, 4] does not change sign: f(0.5) = -0.25, f(4) = -3"},
        {"NaN at a", 0, kNaN, 1, 1,
         "Brent: the bracket [0, 1] does not change sign: f(0) = nan, f(1) = 1"},
        {"NaN at b", 0, -1, 1, kNaN,
         "Brent: the bracket [0, 1] does not change sign: f(0) = -1, f(1) = nan"},
    };
    for (const Refused& c : cases) {
        int calls = 0;
        // This f returns x and counts its calls; the refusal must come from the fa and fb passed
        // in, so calls has to stay 0.
        auto f = [&](Real x) {
            ++calls;
            return x;
        };
        const auto e = Refusal([&] { Brent(f, c.a, c.fa, c.b, c.fb, 1e-18L); });
        ASSERT_TRUE(e) << c.name;
        EXPECT_STREQ(e->function, "Brent") << c.name;
        // The error must carry the four ends unchanged, NaN included, which is why Same and not ==
        // compares them.
        EXPECT_TRUE(Same(e->a, c.a) && Same(e->fa, c.fa) && Same(e->b, c.b) && Same(e->fb, c.fb))
            << c.name;
        // The message spells the ends and their values, with NaN written as "nan".
        EXPECT_EQ(std::string(e->what()), c.what) << c.name;
        EXPECT_EQ(calls, 0) << c.name;
    }
}

// g and g' for SafeNewton.
std::function<std::pair<Real, Real>(Real)> Step(Real (*g)(Real), Real (*slope)(Real)) {
    // SafeNewton takes one callable giving the value and the slope together, so the two plain
    // functions are packed into a pair per point.
    return [g, slope](Real u) { return std::pair<Real, Real>{g(u), slope(u)}; };
}

TEST(SafeNewton, FindsTheRootOfAGoodBracket) {
    struct Case {
        const char* name;
        Real (*g)(Real);
        Real (*slope)(Real);
        // start is the first point, inside [lo, hi]; for "u^3 + u - 10 from far" it sits at 4.9
        // next to hi = 5 while the root is 2, since 8 + 2 - 10 = 0.
        Real start, lo, hi;
        Real root;
        Real tolerance; // 0: the root exactly
    };
    const Case cases[] = {
        {"e^u - 3", [](Real u) { return tavik::planner::exp(u) - 3; },
         [](Real u) { return tavik::planner::exp(u); }, 0.5, 0, 2,
         TAVIK_REAL(1.0986122886681096913952452369225), 1e-18L},
        {"u^3 + u - 10 from far", [](Real u) { return u * u * u + u - 10; },
         [](Real u) { return 3 * u * u + 1; }, 4.9, 0, 5, 2, 1e-18L},
        {"root at lo", [](Real u) { return u - 1; }, [](Real) -> Real { return 1; }, 1.5, 1, 2, 1,
         0},
        {"root at hi", [](Real u) { return u - 2; }, [](Real) -> Real { return 1; }, 1.5, 1, 2, 2,
         0},
    };
    for (const Case& c : cases) {
        const auto step = Step(c.g, c.slope);
        // The ends' values come from c.g, so "root at lo" hands over g(1) = 0 and the exact end 1
        // must come back.
        const Real root = SafeNewton(step, c.start, c.lo, c.g(c.lo), c.hi, c.g(c.hi), 1e-19L);
        if (c.tolerance == 0) {
            EXPECT_EQ(root, c.root) << c.name;
        } else {
            EXPECT_LE(tavik::planner::fabs(root - c.root), c.tolerance) << c.name << ": " << root;
        }
    }
}

TEST(SafeNewton, RefusesABracketThatDoesNotChangeSign) {
    const Refused cases[] = {
        {"both above 0", 0, 1, 1, 2,
         "SafeNewton: the bracket [0, 1] does not change sign: f(0) = 1, f(1) = 2"},
        {"both below 0", -3, -8, 0.25, -0.5,
         "SafeNewton: the bracket [-3, 0.25] does not change sign: f(-3) = -8, f(0.25) = -0.5"},
        {"NaN at lo", 1, kNaN, 2, 1,
         "SafeNewton: the bracket [1, 2] does not change sign: f(1) = nan, f(2) = 1"},
        {"NaN at hi", 1, -1, 2, kNaN,
         "SafeNewton: the bracket [1, 2] does not change sign: f(1) = -1, f(2) = nan"},
    };
    for (const Refused& c : cases) {
        int calls = 0;
        // The step gives (u, 1), and calls counts how often SafeNewton evaluates it, which must be
        // never.
        auto step = [&](Real u) {
            ++calls;
            return std::pair<Real, Real>{u, 1};
        };
        // c.a serves both as the starting point and as lo.
        const auto e = Refusal([&] { SafeNewton(step, c.a, c.a, c.fa, c.b, c.fb, 1e-19L); });
        ASSERT_TRUE(e) << c.name;
        EXPECT_STREQ(e->function, "SafeNewton") << c.name;
        EXPECT_TRUE(Same(e->a, c.a) && Same(e->fa, c.fa) && Same(e->b, c.b) && Same(e->fb, c.fb))
            << c.name;
        EXPECT_EQ(std::string(e->what()), c.what) << c.name;
        EXPECT_EQ(calls, 0) << c.name;
    }
}

// A bracket without a sign change is a defect of the engine, caught with the
// other solves that went wrong.
TEST(NoSignChange, IsAnIterationLimit) {
    auto f = [](Real x) { return x; };
    // EXPECT_THROW with IterationLimit passes only if a handler for IterationLimit catches the
    // NoSignChange thrown, so it must derive from it.
    EXPECT_THROW(Brent(f, 1, 1, 2, 2, 1e-18L), IterationLimit);
    auto step = [](Real u) { return std::pair<Real, Real>{u, 1}; };
    EXPECT_THROW(SafeNewton(step, 1, 1, 1, 2, 2, 1e-19L), IterationLimit);
}

// The bounded interpolation of the fractional agents: the root of a rising
// function to its tolerance, in doubles.
TEST(RisingRoot, FindsTheRootOfAGoodBracket) {
    const struct {
        const char* name;
        std::function<double(double)> f;
        double lo, hi, root, tolerance;
    } cases[] = {
        {"x^3 - 1/2", [](double x) { return x * x * x - 0.5; }, 0, 1, 0.79370052598409979, 1e-11},
        {"log x", [](double x) { return std::log(x); }, 0.5, 3, 1, 1e-11},
        {"a root at hi", [](double x) { return x - 2; }, 1, 2, 2, 0},
    };
    for (const auto& c : cases) {
        // The last argument, 100, bounds the steps; the NoConvergence test below shows a bound of
        // 1 surfacing as the error's iteration count.
        const double x = RisingRoot(c.f, c.lo, c.f(c.lo), c.hi, c.f(c.hi), 1e-11, 100);
        EXPECT_NEAR(x, c.root, c.tolerance) << c.name;
    }
}

// Out of steps: each finder names itself, the bound it was given and the
// bracket it had, which still holds the root.
TEST(NoConvergence, NamesTheFinderItsStepsAndItsBracket) {
    // The cube root of 2 lies in [0, 2], where f goes from -2 to 6; step solves u^2 - 2 with slope
    // 2u, whose root is the square root of 2.
    const auto cube = [](Real x) { return x * x * x - 2; };
    const auto step = [](Real u) { return std::pair<Real, Real>{u * u - 2, 2 * u}; };
    const auto rising = [](double x) { return x * x * x - 2; };
    const struct {
        const char* function;
        int iterations;
        std::function<void()> call;
        Real root;
    } cases[] = {
        {"Brent", 2, [&] { Brent(cube, 0, -2, 2, 6, 1e-18L, 1e-300L, 2); },
         TAVIK_REAL(1.2599210498948731647672106072782)},
        {"SafeNewton", 1, [&] { SafeNewton(step, 1, 1, -1, 2, 2, 1e-19L, 1); },
         TAVIK_REAL(1.4142135623730950488016887242097)},
        {"RisingRoot", 1, [&] { RisingRoot(rising, 0, -2, 2, 6, 1e-11, 1); },
         TAVIK_REAL(1.2599210498948731647672106072782)},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.function << " converged";
        } catch (const NoConvergence& e) {
            EXPECT_STREQ(e.function, c.function);
            EXPECT_EQ(e.iterations, c.iterations) << c.function;
            // The bracket held when the steps ran out must still enclose the root.
            EXPECT_TRUE(e.a <= c.root && c.root <= e.b) << c.function;
            // Only the head of the message is fixed; what follows the opening bracket is not
            // compared.
            const std::string head = std::string(c.function) + ": no root within " +
                                     std::to_string(c.iterations) + " steps in [";
            EXPECT_EQ(std::string(e.what()).substr(0, head.size()), head);
            EXPECT_NE(dynamic_cast<const IterationLimit*>(&e), nullptr);
        }
    }
}

// The staffing searches' whole-number root: the smallest count at or above
// lowest whose gap is >= 0, for smooth gaps and for gaps of whole steps (a
// target met or not), never below lowest, and refused past kMaxSize.
TEST(SmallestMeeting, FindsTheSmallestCountMeetingTheTarget) {
    using tavik::planner::detail::SmallestMeeting;
    // A gap of whole steps: -1 below at and 0 from at upward, so the smallest count meeting the
    // target is at itself.
    const auto step = [](int64_t at) {
        return [at](int64_t n) { return Real(n >= at ? 0.0 : -1.0); };
    };
    const struct {
        const char* name;
        int64_t lowest, guess, spread;
        std::function<Real(int64_t)> gap;
        int64_t smallest;
    } cases[] = {
        {"a step, from 1", 1, 1, 1, step(37), 37},
        {"a step, from below it", 30, 30, 2, step(37), 37},
        {"a step, guessed above it", 1, 500, 4, step(37), 37},
        {"met at the lowest count", 50, 50, 3, step(10), 50},
        {"a smooth gap", 1, 100, 3,
         [](int64_t n) { return tavik::planner::log(Real(static_cast<double>(n)) / 1234.5); },
         1235},
        {"a step near the top", 1, 1, 1, step(99999999), 99999999},
        {"a step at the top", 1000, 1000, 8, step(100000000), 100000000},
    };
    // "met at the lowest count" gives 50, not 10, because the gap is already 0 at lowest; the
    // smooth gap log(n / 1234.5) first reaches 0 at the integer 1235.
    for (const auto& c : cases) {
        EXPECT_EQ(SmallestMeeting(c.lowest, c.guess, c.spread, c.gap,
                                  tavik::planner::Input::ServiceLevel),
                  c.smallest)
            << c.name;
    }
    // step(100000001) is met only one count past 1e8; "a step at the top" succeeds at exactly 1e8,
    // so the error's limit is the largest count still tried.
    try {
        SmallestMeeting(1, 1, 1, step(100000001), tavik::planner::Input::Asa);
        ADD_FAILURE() << "a count past the largest taken";
    } catch (const tavik::planner::UnreachableTarget& e) {
        EXPECT_EQ(e.target(), tavik::planner::Input::Asa);
        EXPECT_EQ(e.limit(), 1e8);
    }
}

} // namespace
