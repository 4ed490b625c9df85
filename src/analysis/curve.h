#pragma once
// Standard curves: a straight line, the four- and the five-parameter
// logistic, fitted by nonlinear least squares with a robust weight loop
// (Tukey's biweight), so that one bad standard cannot move the curve.
//
//   linear  y = slope·x + intercept
//   4PL     y = d + (a − d) / (1 + (x/c)^b)
//   5PL     y = d + (a − d) / (1 + (x/c)^b)^g
// a: the response at no analyte, d: at saturation, c: the midpoint
// concentration (4PL), b: the slope factor, g: the asymmetry.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace analysis {

enum class CurveModel { Linear, FourPL, FivePL };

// "linear", "4pl", "5pl"
std::string curveModelName(CurveModel model);
std::optional<CurveModel> curveModelNamed(const std::string& name);

struct StandardPoint {
    double concentration = 0.0;
    double response = 0.0;
};

struct CurveParameter {
    std::string name;      // "a", "b", "c", "d", "g"; "slope", "intercept"
    double value = 0.0;
    double error = 0.0;    // standard error; NaN when it cannot be given
};

struct Curve {
    CurveModel model = CurveModel::FourPL;
    bool ok = false;
    std::string failure;                  // why the curve cannot be used, when not ok
    std::vector<CurveParameter> parameters;
    double rSquared = 0.0;                // over the standards, with their final weights
    std::vector<double> weights;          // per standard point, 0 … 1 (an outlier near 0)
    double lowest = 0.0, highest = 0.0;   // the standards' concentration range
    double midpoint = 0.0;                // concentration at half-way between a and d (logistic)
    int iterations = 0;                   // robust reweighting rounds

    // The curve's response at concentration x.
    double response(double x) const;
    // The concentration of a response, when it lies within the responses at
    // the lowest and the highest standard; nothing otherwise.
    std::optional<double> concentration(double response) const;
    // Whether a response outside the range lies beyond the highest standard
    // (true) or below the lowest (false).
    bool aboveRange(double response) const;
    double parameter(const std::string& name) const;
};

// Parameters a model needs, and so the fewest distinct concentrations.
int parameterCount(CurveModel model);

Curve fitCurve(std::span<const StandardPoint> points, CurveModel model);

}  // namespace analysis
