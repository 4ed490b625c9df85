/*
 * Fits a standard curve through measured points and reads unknown responses back through it.
 * fitCurve checks that there are enough distinct concentrations, fits once, tries leaving out one
 * concentration at a time when a standard looks far off, then reweights and refits before copying
 * the result into a Curve. The logistic solver works on ln c and ln g while a Curve holds plain c
 * and g, so code that crosses between the two must convert. One weight vector, local to fitCurve,
 * steers each of its fits. concentration() returns nothing unless ok is set.
 */
#include "analysis/curve.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <set>

namespace analysis {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTukey = 4.685;       // biweight tuning: 95 % efficiency on normal errors
constexpr int kMaxRounds = 30;         // reweighting rounds
constexpr int kMaxIterations = 100;    // trust-region steps per fit
constexpr int kTrialIterations = 25;   // … per trial start

// Parameters as the solver sees them: [a, b, ln c, d, ln g]. The
// logarithms keep c and g positive.
struct Logistic {
    // s is ln c and h is ln g; h is ignored when fivePL is false, because g() is then 1.
    double a, b, s, d, h;
    bool fivePL;

    // (x/c)^b, computed through logarithms. A concentration of 0 has no logarithm, so it gives 0,
    // and value() then returns exactly a.
    double u(double x) const { return x > 0 ? std::exp(b * (std::log(x) - s)) : 0.0; }
    double g() const { return fivePL ? std::exp(h) : 1.0; }
    double value(double x) const { return d + (a - d) * std::pow(1.0 + u(x), -g()); }
};

// A 4PL vector has only four elements, so index 4 may be read only for a 5PL.
Logistic logisticOf(const gsl_vector* p, bool fivePL) {
    return {gsl_vector_get(p, 0), gsl_vector_get(p, 1), gsl_vector_get(p, 2), gsl_vector_get(p, 3),
            fivePL ? gsl_vector_get(p, 4) : 0.0, fivePL};
}

struct FitData {
    std::span<const StandardPoint> points;
    bool fivePL;
};

// Model minus measurement, unweighted: the solver applies the weights itself. The sign has to
// agree with jacobian(), which differentiates the model; swapping it here alone would send the
// steps the wrong way.
int residuals(const gsl_vector* p, void* data, gsl_vector* f) {
    const auto& fit = *static_cast<const FitData*>(data);
    const Logistic curve = logisticOf(p, fit.fivePL);
    for (size_t i = 0; i < fit.points.size(); ++i)
        gsl_vector_set(f, i, curve.value(fit.points[i].concentration) - fit.points[i].response);
    return GSL_SUCCESS;
}

// Column order follows the parameter vector [a, b, ln c, d, ln g]. Each row applies the chain rule
// through u, so a change to Logistic::value needs the matching change here.
int jacobian(const gsl_vector* p, void* data, gsl_matrix* J) {
    const auto& fit = *static_cast<const FitData*>(data);
    const Logistic c = logisticOf(p, fit.fivePL);
    const double g = c.g();
    for (size_t i = 0; i < fit.points.size(); ++i) {
        const double x = fit.points[i].concentration;
        const double u = c.u(x);
        // ln(x/c), replaced by 0 at zero concentration: there u is 0 as well, and 0 times an
        // infinite logarithm would put NaN into the matrix.
        const double lx = x > 0 ? std::log(x) - c.s : 0.0;
        const double base = std::pow(1.0 + u, -g);           // (1+u)^-g
        const double dydu = -(c.a - c.d) * g * base / (1.0 + u);
        gsl_matrix_set(J, i, 0, base);
        gsl_matrix_set(J, i, 1, dydu * u * lx);
        gsl_matrix_set(J, i, 2, dydu * (-c.b * u));
        gsl_matrix_set(J, i, 3, 1.0 - base);
        // The last factor g comes from differentiating by ln g instead of g.
        if (fit.fivePL) gsl_matrix_set(J, i, 4, -(c.a - c.d) * base * std::log1p(u) * g);
    }
    return GSL_SUCCESS;
}

struct Solution {
    std::vector<double> p;    // solver parameters
    std::vector<double> se;   // their standard errors (NaN when not known)
    bool converged = false;
    std::string failure;
};

// One weighted least-squares fit of the logistic from `start`.
Solution fitLogistic(std::span<const StandardPoint> points, std::span<const double> weights, bool fivePL,
                     const std::vector<double>& start, int maxIterations = kMaxIterations) {
    Solution out;
    const size_t n = points.size(), p = start.size();
    // The solver keeps only a pointer to this struct, so it must live until the last call that
    // uses the workspace.
    FitData data{points, fivePL};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residuals;
    fdf.df = jacobian;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = &data;
    gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
    params.trs = gsl_multifit_nlinear_trs_lm;
    params.scale = gsl_multifit_nlinear_scale_more;
    // GSL requires at least as many points as parameters. A standard is therefore left out by a
    // weight of 0, not by removing it, and n stays the same in each trial.
    gsl_multifit_nlinear_workspace* work = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, n, p);
    gsl_vector* x0 = gsl_vector_alloc(p);
    gsl_vector* w = gsl_vector_alloc(n);
    for (size_t i = 0; i < p; ++i) gsl_vector_set(x0, i, start[i]);
    for (size_t i = 0; i < n; ++i) gsl_vector_set(w, i, weights[i]);
    gsl_multifit_nlinear_winit(x0, w, &fdf, work);
    int info = 0;
    const int status = gsl_multifit_nlinear_driver(static_cast<size_t>(maxIterations), 1e-10, 1e-10, 0.0, nullptr, nullptr, &info, work);
    // Position and residual belong to the workspace, so what is needed from them is copied out
    // before the workspace is freed at the end.
    const gsl_vector* x = gsl_multifit_nlinear_position(work);
    const gsl_vector* f = gsl_multifit_nlinear_residual(work);   // weighted residuals
    double chisq = 0;
    gsl_blas_ddot(f, f, &chisq);
    // The weighted sum of squared responses gives chisq something to be compared with: the factor
    // 1e-24 below corresponds to residuals about 1e-12 of the responses' size.
    double scale = 0;
    for (size_t i = 0; i < n; ++i) scale += weights[i] * points[i].response * points[i].response;
    out.p.resize(p);
    bool finite = true;
    for (size_t i = 0; i < p; ++i) {
        out.p[i] = gsl_vector_get(x, i);
        finite = finite && std::isfinite(out.p[i]);
    }
    // "No progress" where the residual is at rounding level, or the step
    // and gradient are below looser tests, is a fit that is done.
    int looseInfo = 0;
    const bool settled = status == GSL_ENOPROG && (chisq <= 1e-24 * scale ||
                                                  gsl_multifit_nlinear_test(1e-8, 1e-7, 0.0, &looseInfo, work) == GSL_SUCCESS);
    out.converged = finite && (status == GSL_SUCCESS || settled);
    if (!out.converged)
        out.failure = !finite ? "the fit ran away (parameters not finite)"
                     : status == GSL_EMAXITER ? "the fit did not converge within " + std::to_string(maxIterations) + " steps"
                                              : std::string("the fit did not converge (") + gsl_strerror(status) + ")";
    // Standard errors from the weighted Jacobian at the solution.
    double used = 0;
    // A point with next to no weight adds no information, so it does not count towards the degrees
    // of freedom.
    for (double wi : weights) used += wi > 1e-3 ? 1 : 0;
    out.se.assign(p, kNaN);
    // With as many counted points as parameters, no freedom is left to estimate the scatter, and
    // the errors stay NaN. Five counted points for a 4PL leave one degree of freedom.
    if (used > static_cast<double>(p)) {
        gsl_matrix* covar = gsl_matrix_alloc(p, p);
        gsl_matrix* J = gsl_multifit_nlinear_jac(work);
        if (gsl_multifit_nlinear_covar(J, 0.0, covar) == GSL_SUCCESS) {
            // The covariance from GSL assumes unit variance, so it is scaled by the residual
            // variance. For c and g the result is the error of the logarithm; fitCurve converts
            // it.
            const double variance = chisq / (used - static_cast<double>(p));
            for (size_t i = 0; i < p; ++i) out.se[i] = std::sqrt(gsl_matrix_get(covar, i, i) * variance);
        }
        gsl_matrix_free(covar);
    }
    gsl_vector_free(w);
    gsl_vector_free(x0);
    gsl_multifit_nlinear_free(work);
    return out;
}

// Weighted straight line; parameters [slope, intercept].
Solution fitLine(std::span<const StandardPoint> points, std::span<const double> weights) {
    Solution out;
    double sw = 0, sx = 0, sy = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        sw += weights[i];
        sx += weights[i] * points[i].concentration;
        sy += weights[i] * points[i].response;
    }
    out.p = {kNaN, kNaN};
    out.se = {kNaN, kNaN};
    // Written as a negated comparison so that a NaN sum is refused too.
    if (!(sw > 0)) {
        out.failure = "no standard carries weight";
        return out;
    }
    // Sums are taken about the weighted means, which gives the slope directly as sxy / sxx; the
    // line passes through (mx, my), and that yields the intercept.
    const double mx = sx / sw, my = sy / sw;
    double sxx = 0, sxy = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double dx = points[i].concentration - mx;
        sxx += weights[i] * dx * dx;
        sxy += weights[i] * dx * (points[i].response - my);
    }
    if (!(sxx > 0)) {
        out.failure = "the standards all have the same concentration";
        return out;
    }
    const double slope = sxy / sxx;
    out.p = {slope, my - slope * mx};
    out.converged = std::isfinite(slope);
    double rss = 0, used = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double r = points[i].response - (out.p[0] * points[i].concentration + out.p[1]);
        rss += weights[i] * r * r;
        used += weights[i] > 1e-3 ? 1 : 0;
    }
    // Two parameters are fitted, so errors need more than two counted points; otherwise they stay
    // NaN.
    if (used > 2) {
        const double variance = rss / (used - 2);
        out.se = {std::sqrt(variance / sxx), std::sqrt(variance * (1.0 / sw + mx * mx / sxx))};
    }
    return out;
}

// Takes solver parameters, with p[2] = ln c and p[4] = ln g, unlike Curve::response, which starts
// from the reported c and g.
double curveValue(CurveModel model, const std::vector<double>& p, double x) {
    if (model == CurveModel::Linear) return p[0] * x + p[1];
    return Logistic{p[0], p[1], p[2], p[3], model == CurveModel::FivePL ? p[4] : 0.0, model == CurveModel::FivePL}
        .value(x);
}

// Works on its own copy because nth_element reorders it. For an even count the other middle value
// is the largest of the lower half: {4, 1, 3, 2} gives m = 3, then (3 + 2) / 2 = 2.5. An empty
// list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    const size_t mid = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(mid), v.end());
    double m = v[mid];
    if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), v.begin() + static_cast<long>(mid))) / 2;
    return m;
}

// Starting values from the data: the plateaus from the lowest and the
// highest level, the midpoint where the response is half-way.
// Points of weight 0 are left out.
std::vector<double> logisticStart(std::span<const StandardPoint> points, std::span<const double> weights) {
    double lowC = std::numeric_limits<double>::infinity(), highC = -lowC;
    for (size_t i = 0; i < points.size(); ++i)
        if (weights[i] > 0) {
            lowC = std::min(lowC, points[i].concentration);
            highC = std::max(highC, points[i].concentration);
        }
    double a = 0, d = 0;
    int na = 0, nd = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        // Replicates at the end levels are averaged. Exact comparison works because lowC and highC
        // were copied from these same values.
        if (points[i].concentration == lowC) a += points[i].response, ++na;
        if (points[i].concentration == highC) d += points[i].response, ++nd;
    }
    a /= std::max(na, 1);
    d /= std::max(nd, 1);
    const double half = (a + d) / 2;
    // A fallback for when no weighted point above zero concentration can be picked below. It is
    // positive either way, since the function returns its logarithm.
    double c = highC > 0 ? highC / 10 : 1.0;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < points.size(); ++i)
        if (weights[i] > 0 && points[i].concentration > 0 && std::abs(points[i].response - half) < best) {
            best = std::abs(points[i].response - half);
            c = points[i].concentration;
        }
    return {a, 1.0, std::log(c), d};
}

// GSL's error handler is one setting for the whole process, so it is switched once even if several
// threads fit curves.
std::once_flag gslQuiet;

}  // namespace

std::string curveModelName(CurveModel model) {
    switch (model) {
    case CurveModel::Linear: return "linear";
    case CurveModel::FourPL: return "4pl";
    case CurveModel::FivePL: return "5pl";
    }
    return "4pl";
}

// The exact inverse of curveModelName; the match is case-sensitive and an unknown name gives
// nothing.
std::optional<CurveModel> curveModelNamed(const std::string& name) {
    if (name == "linear") return CurveModel::Linear;
    if (name == "4pl") return CurveModel::FourPL;
    if (name == "5pl") return CurveModel::FivePL;
    return std::nullopt;
}

int parameterCount(CurveModel model) {
    switch (model) {
    case CurveModel::Linear: return 2;
    case CurveModel::FourPL: return 4;
    case CurveModel::FivePL: return 5;
    }
    return 4;
}

double Curve::parameter(const std::string& name) const {
    for (const auto& p : parameters)
        if (p.name == name) return p.value;
    // NaN for an absent name spreads through response(), so a curve that has no parameters yet
    // gives NaN, not a plausible number.
    return kNaN;
}

double Curve::response(double x) const {
    if (model == CurveModel::Linear) return parameter("slope") * x + parameter("intercept");
    const bool five = model == CurveModel::FivePL;
    return Logistic{parameter("a"), parameter("b"), std::log(parameter("c")), parameter("d"),
                    five ? std::log(parameter("g")) : 0.0, five}
        .value(x);
}

bool Curve::aboveRange(double y) const {
    const double yLow = response(lowest), yHigh = response(highest);
    // On a falling curve "beyond the highest standard" means a smaller response: if it runs from
    // 2.0 down to 0.2, then 0.1 gives true and 2.3 gives false. A response inside the range also
    // gives false, so callers should first know that it lies outside.
    return yHigh >= yLow ? y > yHigh : y < yHigh;
}

std::optional<double> Curve::concentration(double y) const {
    if (!ok || !std::isfinite(y)) return std::nullopt;
    const double yLow = response(lowest), yHigh = response(highest);
    // A response on the range's edge, but for rounding, is on it.
    const double edge = 1e-9 * std::abs(yHigh - yLow);
    if (y < std::min(yLow, yHigh) - edge || y > std::max(yLow, yHigh) + edge) return std::nullopt;
    double x = 0;
    if (model == CurveModel::Linear) {
        x = (y - parameter("intercept")) / parameter("slope");
    } else {
        const double a = parameter("a"), b = parameter("b"), c = parameter("c"), d = parameter("d");
        const double g = model == CurveModel::FivePL ? parameter("g") : 1.0;
        // Solves the logistic for (x/c)^b. With a = 0.1, d = 2.1, c = 10, b = 1 and g = 1, a
        // response of 1.1 gives -2 / -1 - 1 = 1, so x = 10. A ratio of 0 or less has no usable
        // power and is taken as zero concentration.
        const double ratio = std::pow((a - d) / (y - d), 1.0 / g) - 1.0;
        x = ratio > 0 ? c * std::pow(ratio, 1.0 / b) : 0.0;
    }
    if (!std::isfinite(x)) return std::nullopt;
    // The tolerance at the edge can put x a rounding error outside the standards; clamping keeps
    // the result within them.
    return std::clamp(x, lowest, highest);
}

Curve fitCurve(std::span<const StandardPoint> points, CurveModel model) {
    // GSL's default handler aborts the program on an error. With it off, failures come back as
    // status codes, which fitLogistic turns into a failure text.
    std::call_once(gslQuiet, [] { gsl_set_error_handler_off(); });
    Curve curve;
    curve.model = model;
    std::set<double> levels;
    // Replicates count once: six points at three concentrations are too few for a 4PL.
    for (const auto& pt : points) levels.insert(pt.concentration);
    if (!levels.empty()) {
        curve.lowest = *levels.begin();
        curve.highest = *levels.rbegin();
    }
    const int needed = parameterCount(model);
    if (static_cast<int>(levels.size()) < needed) {
        curve.failure = curveModelName(model) + " needs at least " + std::to_string(needed) +
                        " standard concentrations; the layout has " + std::to_string(levels.size());
        return curve;
    }

    const size_t n = points.size();
    std::vector<double> weights(n, 1.0);
    // Reads weights by reference, so whatever the vector holds at the moment of the call applies.
    // Change the weights first, then call. A straight line needs no start and ignores it.
    auto fitOnce = [&](const std::vector<double>& start, int maxIterations = kMaxIterations) {
        if (model == CurveModel::Linear) return fitLine(points, weights);
        return fitLogistic(points, weights, model == CurveModel::FivePL, start, maxIterations);
    };
    // Starting values from the standards that carry weight; a 5PL starts
    // from the 4PL's solution with no asymmetry.
    auto startFor = [&]() -> std::vector<double> {
        if (model == CurveModel::Linear) return {};
        std::vector<double> start = logisticStart(points, weights);
        if (model == CurveModel::FivePL) {
            const Solution four = fitLogistic(points, weights, false, start);
            if (four.converged) start = four.p;
            // ln g = 0 means g = 1, where the 5PL equals the 4PL just solved.
            start.push_back(0.0);
        }
        return start;
    };
    double yScale = 0;
    for (const auto& pt : points) yScale = std::max(yScale, std::abs(pt.response));
    // Unweighted and over all points, including one currently at weight 0, so that a trial is
    // judged against the same standards as the full fit.
    auto residuals = [&](const Solution& s) {
        std::vector<double> absolute(n);
        for (size_t i = 0; i < n; ++i)
            absolute[i] = std::abs(points[i].response - curveValue(model, s.p, points[i].concentration));
        return absolute;
    };
    // The spread the weights are scaled by: the residuals' median absolute
    // size (as a standard deviation), not below rounding.
    auto spreadOf = [&](const std::vector<double>& absolute) {
        // The factor 1.4826 turns a median absolute residual into a standard deviation for normal
        // errors. A median of 0.02 gives a spread of about 0.030 and a reach of 4.685 times that,
        // about 0.14. The floor avoids dividing by zero when the points fit exactly.
        return std::max(1.4826 * median(absolute), 1e-9 * std::max(yScale, 1e-300));
    };
    // A redescending weight needs a start that a bad standard has not
    // pulled away already. When the fit to all standards did not converge,
    // or leaves a standard beyond the weights' reach, the start is the
    // best of the fits leaving one concentration out: the one whose
    // residuals have the smallest median.
    Solution solution = fitOnce(startFor());
    bool suspect = !solution.converged;
    if (!suspect) {
        const std::vector<double> absolute = residuals(solution);
        suspect = *std::max_element(absolute.begin(), absolute.end()) > kTukey * spreadOf(absolute);
    }
    // One concentration can be spared only if the rest still number as many as the model has
    // parameters.
    if (suspect && levels.size() > static_cast<size_t>(needed)) {
        double best = solution.converged ? median(residuals(solution)) : std::numeric_limits<double>::infinity();
        for (const double level : levels) {
            for (size_t i = 0; i < n; ++i) weights[i] = points[i].concentration == level ? 0.0 : 1.0;
            // A trial that does not settle soon is not the one wanted.
            Solution trial = fitOnce(startFor(), kTrialIterations);
            if (!trial.converged) continue;
            const double m = median(residuals(trial));
            // Strictly smaller, so on a tie the fit to all standards, or the earlier trial, is
            // kept.
            if (m < best) {
                best = m;
                solution = std::move(trial);
            }
        }
        // The vector still holds the last trial's gap. Reweighting must start from all ones, or
        // that concentration would look excluded if the loop ends early.
        std::fill(weights.begin(), weights.end(), 1.0);
    }
    // Tukey's biweight on the residuals, scaled by the start's median
    // absolute residual, until the weights or the parameters stand still.
    // The scale stays fixed: re-estimated every round it shrinks with the
    // weights and the loop wanders off.
    const double spread = solution.converged ? spreadOf(residuals(solution)) : 0.0;
    for (int round = 1; round <= kMaxRounds && solution.converged; ++round) {
        // Counts the rounds entered, including a last one that only finds that nothing moved.
        curve.iterations = round;
        const std::vector<double> absolute = residuals(solution);
        std::vector<double> next(n);
        int carrying = 0;
        for (size_t i = 0; i < n; ++i) {
            const double z = absolute[i] / (kTukey * spread);
            // The weight falls smoothly from 1 at no residual to 0 at the reach: half-way there, z
            // = 0.5 gives 0.75² = 0.5625. A standard at 0 can come back, since its residual is
            // computed anew each round.
            next[i] = z < 1 ? (1 - z * z) * (1 - z * z) : 0.0;
            carrying += next[i] > 0 ? 1 : 0;
        }
        if (carrying < needed + 1) break;   // too few standards left to judge by
        double moved = 0;
        for (size_t i = 0; i < n; ++i) moved = std::max(moved, std::abs(next[i] - weights[i]));
        if (moved < 1e-4) break;             // the weights stand still: so does the curve
        const std::vector<double> previous = weights;
        // Has to be set before the refit, which reads the vector; the old weights are kept so that
        // a failed refit can be undone.
        weights = next;
        Solution refit = fitOnce(solution.p);
        if (!refit.converged) {
            // The last fit that converged stands, with its weights.
            weights = previous;
            break;
        }
        double change = 0;
        // The change is relative for parameters larger than 1 and absolute for smaller ones, so a
        // value near zero does not hold up the loop.
        for (size_t i = 0; i < refit.p.size(); ++i)
            change = std::max(change, std::abs(refit.p[i] - solution.p[i]) / std::max(1.0, std::abs(solution.p[i])));
        solution = refit;
        if (change < 1e-7) break;            // nor does the curve any more
    }
    // Stored before the convergence check, so a curve whose fit failed still has one weight per
    // point.
    curve.weights = weights;
    if (!solution.converged) {
        curve.failure = solution.failure;
        return curve;
    }

    const auto& p = solution.p;
    const auto& se = solution.se;
    if (model == CurveModel::Linear) {
        curve.parameters = {{"slope", p[0], se[0]}, {"intercept", p[1], se[1]}};
    } else {
        const double c = std::exp(p[2]);
        // An error in ln c becomes an error in c when multiplied by c: c = 20 with 0.05 on the
        // logarithm gives 1. The same holds for g below.
        curve.parameters = {{"a", p[0], se[0]}, {"b", p[1], se[1]}, {"c", c, c * se[2]}, {"d", p[3], se[3]}};
        double midpoint = c;
        if (model == CurveModel::FivePL) {
            const double g = std::exp(p[4]);
            curve.parameters.push_back({"g", g, g * se[4]});
            // Half-way between a and d, (1 + u)^-g is 1/2, so u = 2^(1/g) - 1. With g = 0.5 and b
            // = 1 that is 3, and the midpoint lies at 3c; with g = 1 it is c itself.
            midpoint = c * std::pow(std::pow(2.0, 1.0 / g) - 1.0, 1.0 / p[1]);
        }
        curve.midpoint = midpoint;
    }
    // R² of the standards as weighted.
    double sw = 0, swy = 0;
    for (size_t i = 0; i < n; ++i) sw += weights[i], swy += weights[i] * points[i].response;
    const double mean = swy / sw;
    double rss = 0, tss = 0;
    for (size_t i = 0; i < n; ++i) {
        const double r = points[i].response - curveValue(model, p, points[i].concentration);
        rss += weights[i] * r * r;
        tss += weights[i] * (points[i].response - mean) * (points[i].response - mean);
    }
    // With no variation among the responses the quotient is undefined; an exact fit then counts as
    // 1 and anything else as 0.
    curve.rSquared = tss > 0 ? 1.0 - rss / tss : (rss == 0 ? 1.0 : 0.0);

    if (model == CurveModel::Linear) {
        // A flat line cannot be inverted, as concentration() divides by the slope. The parameters
        // and R² already stored remain readable although ok stays false.
        if (!(std::abs(p[0]) > 0)) {
            curve.failure = "the standards show no change with concentration";
            return curve;
        }
    } else if (!std::isfinite(curve.midpoint) || curve.midpoint < curve.lowest || curve.midpoint > curve.highest) {
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", curve.midpoint);
        curve.failure = std::string("the curve's midpoint (") + text + ") lies outside the standards' range; the standards do not reach both plateaus";
        return curve;
    }
    curve.ok = true;
    return curve;
}

}  // namespace analysis
